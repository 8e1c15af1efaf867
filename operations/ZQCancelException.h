#pragma once
// Thrown inside a command thread when the user cancelled while the thread
// waited (for its directory locks, or inside an operation that cannot
// return a result from where it noticed). The thread's procedure catches
// it and ends the command as cancelled (5); it never leaves the thread.

class ZQCancelException {};
