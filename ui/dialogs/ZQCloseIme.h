#pragma once
// Takes the input method out of a name-entry field as the field closes,
// when the option "FEP" asks for it, so that the next key typed in the
// file view is a command and not the start of a composition.
// User-interface thread only.

void CloseIme();
