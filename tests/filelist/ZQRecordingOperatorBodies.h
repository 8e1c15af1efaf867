/*
 * Records every operator body call as one text line and answers it with a value the test chooses,
 * so a test can check which bulk operation a ZQFileOperator started, with what arguments and over
 * how many targets. The constructor installs this object through FileOperatorBodiesHook and keeps
 * what Install returned. The destructor installs that object again. Nested instances therefore
 * have to end in reverse order of creation. Copying is deleted so that exactly one object restores
 * the saved pointer.
 */
#pragma once
// ZQFileOperatorBodies for tests: every body call is recorded as one line
// ("CopyMarked(T:\dst) on 2 targets") and answers `result`. Installs itself
// for its lifetime and puts back what was there before.

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorBodies.h"

#include <string>
#include <vector>

class ZQRecordingOperatorBodies final : public ZQFileOperatorBodiesStandIn {
public:
    ZQRecordingOperatorBodies() : m_previous(FileOperatorBodiesHook().Install(this)) {}
    ~ZQRecordingOperatorBodies() override { FileOperatorBodiesHook().Install(m_previous); }
    ZQRecordingOperatorBodies(const ZQRecordingOperatorBodies&) = delete;
    ZQRecordingOperatorBodies& operator=(const ZQRecordingOperatorBodies&) = delete;

    // Every override returns this value unchanged. Set it before the call to simulate an outcome
    // other than ZQFileOperator::kDone.
    int result = ZQFileOperator::kDone;
    // Holds one entry per call, in call order, each ending in " on N targets". This class never
    // clears it.
    std::vector<std::string> calls;

    int CopyMarked(ZQFileOperator& source, const std::string& destination) override
    {
        return Record("CopyMarked(" + destination + ")", source);
    }
    int MoveMarked(ZQFileOperator& source, const std::string& destination) override
    {
        return Record("MoveMarked(" + destination + ")", source);
    }
    int DeleteMarked(ZQFileOperator& source) override { return Record("DeleteMarked()", source); }
    int RecycleMarked(ZQFileOperator& source) override { return Record("RecycleMarked()", source); }
    int SetTimestampsOfMarked(ZQFileOperator& source) override { return Record("SetTimestampsOfMarked()", source); }
    int SetAttributesOfMarked(ZQFileOperator& source) override { return Record("SetAttributesOfMarked()", source); }
    int RenameMarked(ZQFileOperator& source) override { return Record("RenameMarked()", source); }
    int CompressMarked(ZQFileOperator& source, const ZQArchiveRequest& request) override
    {
        // Numeric and bool fields go through std::to_string and are separated by "|", so bools
        // print as 0 or 1. For example, add true, format 2 and selfExtracting false give
        // "|1|2|0)".
        return Record("CompressMarked(" + request.archive.GetText() + "|" + std::to_string(request.add) + "|"
                          + std::to_string(request.format) + "|" + std::to_string(request.selfExtracting) + ")",
                      source);
    }
    int ConvertIsh(ZQFileOperator& source, const ZQPath& destination) override
    {
        return Record("ConvertIsh(" + destination.GetText() + ")", source);
    }
    int ExtractMarked(ZQFileOperator& source, const ZQPath& destination, bool folderPerArchive,
                      bool overwrite) override
    {
        return Record("ExtractMarked(" + destination.GetText() + "|" + std::to_string(folderPerArchive) + "|"
                          + std::to_string(overwrite) + ")",
                      source);
    }
    int SelfExtracting(ZQFileOperator& source, const ZQPath& destination) override
    {
        return Record("SelfExtracting(" + destination.GetText() + ")", source);
    }
    int WriteSortOrderOfDirectory(ZQFileOperator& source) override
    {
        return Record("WriteSortOrderOfDirectory()", source);
    }
    int CopyMovePathList(const ZQPath& destination, plat::DWORD effect, const std::vector<std::string>& paths,
                         ZQFileOperator& folder) override
    {
        // effect is printed in decimal and paths are joined by commas. The target count comes from
        // folder, not from the length of paths.
        return Record("CopyMovePathList(" + destination.GetText() + "|" + std::to_string(effect) + "|" + Join(paths)
                          + ")",
                      folder);
    }
    int CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths,
                        ZQFileOperator& folder) override
    {
        return Record("CreateShortcuts(" + destination.GetText() + "|" + Join(paths) + ")", folder);
    }

private:
    // Counts targets by walking source from FirstTarget through NextTarget while the index stays
    // below GetCount. A source with no targets therefore records "on 0 targets".
    int Record(const std::string& call, ZQFileOperator& source)
    {
        int targets = 0;
        for (int index = source.FirstTarget(); index < source.GetCount(); index = source.NextTarget(index))
            ++targets;
        calls.push_back(call + " on " + std::to_string(targets) + " targets");
        return result;
    }
    // The separator is chosen by whether joined is still empty, so {a, b, c} gives "a,b,c" and an
    // empty list gives "".
    static std::string Join(const std::vector<std::string>& paths)
    {
        std::string joined;
        for (const std::string& path : paths)
            joined += (joined.empty() ? "" : ",") + path;
        return joined;
    }

    // Holds what Install returned at construction; the destructor hands it back to the hook.
    ZQFileOperatorBodies* m_previous = nullptr;
};
