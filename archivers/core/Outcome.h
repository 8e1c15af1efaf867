#pragma once
// The answer of a command that goes on after one of its members failed:
// the first error wins, except that a cancel always shows.

#include "archivers/ArchiverApi.h"

namespace zqarc {

class Outcome {
public:
    void Note(int result)
    {
        if (result != kArchiverOk && (m_result == kArchiverOk || result == kArchiverErrorCancelled))
            m_result = result;
    }
    int Result() const { return m_result; }

private:
    int m_result = kArchiverOk;
};

}  // namespace zqarc
