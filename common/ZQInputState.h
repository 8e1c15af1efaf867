#pragma once
// Keys and mouse buttons held down now, asked of the user-interface
// service, so any thread may ask and tests can script the answer.

bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();
bool IsRightButtonDown();
bool IsLeftButtonDown();
