#pragma once
// The configuration program's help: pages under the "hlp" folder beside the
// program, opened with the desktop's browser. User-interface thread.

/// Opens the page of help context `context`: "index.htm" for the program's
/// own context 0x20080, else the context in hexadecimal ("20066.htm"). A
/// page that is not there is said in a message box.
void ShowHelp(unsigned int context);
