#pragma once
// The Windows message-box, answer and key-state constants that the program
// keeps as its currency between threads and layers. Values are those of
// Windows, so that settings and automation callers see the numbers they know.

// Message-box type flags: buttons (low nibble), icon, default button, modality.
inline constexpr unsigned int MB_OK = 0x00000000;
inline constexpr unsigned int MB_OKCANCEL = 0x00000001;
inline constexpr unsigned int MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr unsigned int MB_YESNOCANCEL = 0x00000003;
inline constexpr unsigned int MB_YESNO = 0x00000004;
inline constexpr unsigned int MB_RETRYCANCEL = 0x00000005;
inline constexpr unsigned int MB_TYPEMASK = 0x0000000F;

inline constexpr unsigned int MB_ICONHAND = 0x00000010;
inline constexpr unsigned int MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned int MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned int MB_ICONQUESTION = 0x00000020;
inline constexpr unsigned int MB_ICONEXCLAMATION = 0x00000030;
inline constexpr unsigned int MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned int MB_ICONASTERISK = 0x00000040;
inline constexpr unsigned int MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned int MB_ICONMASK = 0x000000F0;

inline constexpr unsigned int MB_DEFBUTTON1 = 0x00000000;
inline constexpr unsigned int MB_DEFBUTTON2 = 0x00000100;
inline constexpr unsigned int MB_DEFBUTTON3 = 0x00000200;
inline constexpr unsigned int MB_DEFMASK = 0x00000F00;

inline constexpr unsigned int MB_APPLMODAL = 0x00000000;
inline constexpr unsigned int MB_SYSTEMMODAL = 0x00001000;
inline constexpr unsigned int MB_TASKMODAL = 0x00002000;
inline constexpr unsigned int MB_SETFOREGROUND = 0x00010000;
inline constexpr unsigned int MB_TOPMOST = 0x00040000;

// Message-box answers (the button pressed).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Keys and buttons held down, as the drag-and-drop key state reports them.
inline constexpr unsigned int MK_LBUTTON = 0x0001;
inline constexpr unsigned int MK_RBUTTON = 0x0002;
inline constexpr unsigned int MK_SHIFT = 0x0004;
inline constexpr unsigned int MK_CONTROL = 0x0008;
inline constexpr unsigned int MK_MBUTTON = 0x0010;
inline constexpr unsigned int MK_ALT = 0x0020;

// Accelerator flags, as the key file stores them beside a virtual-key code.
inline constexpr unsigned char FVIRTKEY = 0x01;
inline constexpr unsigned char FNOINVERT = 0x02;
inline constexpr unsigned char FSHIFT = 0x04;
inline constexpr unsigned char FCONTROL = 0x08;
inline constexpr unsigned char FALT = 0x10;

// Thread priorities (recorded with a worker thread; see ZQWorkThread).
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_IDLE = -15;
