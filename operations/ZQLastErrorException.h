#pragma once
// Thrown by the tree deletion when a file or a directory cannot be removed
// and the user gives up. The delete body shows it to the user; the copy and
// move bodies, which delete a destination only to replace it, ignore it. It
// never leaves the command thread.

#include "platform/WinTypes.h"

#include <string>
#include <utility>

class ZQLastErrorException {
public:
    explicit ZQLastErrorException(plat::DWORD code, std::string text = {}) : m_code(code), m_text(std::move(text)) {}

    /// The Windows error code of the failed removal.
    plat::DWORD GetCode() const { return m_code; }
    const std::string& GetText() const { return m_text; }

private:
    plat::DWORD m_code;
    std::string m_text;
};
