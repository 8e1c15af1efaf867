#pragma once
// One entry of a file tray: its name is the entry's full path as the tray
// file writes it, and its comment the text after "//" on that line. It adds
// nothing to a file item; the tray makes its items of this kind so that
// what it holds is told apart from a folder's files.

#include "filelist/ZQFileItem.h"

class ZQTrayItem : public ZQFileItem {};
