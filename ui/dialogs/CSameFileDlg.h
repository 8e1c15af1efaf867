#pragma once
// Asks what to do with a file whose name is taken at the destination of a
// copy, move, paste, drop or extraction: copy only when newer, overwrite,
// rename or skip; "全て取り消し" cancels the whole command. The two files are
// shown with their sizes and their three times, a star marking the newer
// time of each pair. A folder in the way is shown as one, and only rename
// and skip are offered: a file can neither update nor replace it.

#include "common/ZQFileTime.h"
#include "ui/dialogs/ZQNameClashDialog.h"

#include <cstdint>
#include <string>

class CSameFileDlg : public ZQNameClashDialog {
public:
    static constexpr int kTemplateId = 134;

    CSameFileDlg();

    /// The file to be written (or an archive member's name).
    std::string sourcePath;
    /// The file that exists.
    std::string destinationPath;
    /// What exists is a folder.
    bool destinationIsFolder = false;
    /// Built by the dialog at start.
    std::string sourceTimeLine;
    std::string destinationTimeLine;
    std::string sourceSizeText;
    std::string destinationSizeText;
    /// True when the opener supplied the three source times; otherwise they
    /// are read from the source file.
    bool sourceTimesGiven = false;
    ZQFileTime sourceCreation;
    ZQFileTime sourceLastAccess;
    ZQFileTime sourceLastWrite;
    /// The source's size when the times are given too.
    std::uint64_t sourceSize = 0;
    /// The same for the destination (a member of an archive).
    bool destinationTimesGiven = false;
    ZQFileTime destinationCreation;
    ZQFileTime destinationLastAccess;
    ZQFileTime destinationLastWrite;
    std::uint64_t destinationSize = 0;

    /// The two time lines for the times (creation, last access, last write)
    /// of both files: each " C", "*C" or "=C" (the star on the newer side,
    /// "=" on both when equal) and the time, then A and M likewise, one
    /// blank between the three.
    static void FormatTimeLines(const ZQFileTime (&source)[3], const ZQFileTime (&destination)[3],
                                std::string& sourceLine, std::string& destinationLine);
    /// The size column of a file: 13 columns grouped, then "Bytes"; a file
    /// that is not found counts 0.
    static std::string SizeText(const std::string& path);

protected:
    void DoDataExchange(ZQDataExchange& dx) override;
    void PrepareTexts() override;
    std::array<const char*, 4> MoveCaptions() const override;
    bool IsChoiceOffered(int choice) const override;
};
