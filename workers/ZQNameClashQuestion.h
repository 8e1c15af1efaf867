#pragma once
// The questions a file command asks the user when a name it wants to write
// is taken, or when it needs a new name: the same-file and same-directory
// dialogs and the rename dialog. Commands run on command threads and have
// no user interface; they fill a plain record, ask through the installed
// implementation and read the answer back from the record. The
// composition root installs the real dialogs (NameClashQuestionHook);
// tests install scripted answers.
//
// A command keeps one record of each clash kind for its whole run, so that
// `applyToAll` survives from one clash to the next. An implementation called
// with `applyToAll` already set answers IDOK at once without showing
// anything and leaves `choice` as it is.
//
// Until one is installed every question is answered IDCANCEL, which cancels
// the command: nothing is overwritten without the user's say.
// Every member may be called from any thread; it blocks until the user has
// answered.

#include "common/ZQFileTime.h"
#include "common/ZQHook.h"

#include <cstdint>
#include <string>

/// A file of the same name exists where one is to be written.
struct ZQSameFileQuestion {
    /// The file to be written (or, for an archive member, its name).
    std::string sourcePath;
    /// The file that exists (or the archive member, as the archive's path
    /// and the member's name).
    std::string destinationPath;
    /// True when what exists is a folder: a file can neither replace nor
    /// update it, so only rename (2) and skip (3) are offered.
    bool destinationIsFolder = false;
    /// True when the three source times below are supplied by the asker
    /// (archive members); otherwise the dialog reads them from the source.
    bool sourceTimesGiven = false;
    ZQFileTime sourceCreation;
    ZQFileTime sourceLastAccess;
    ZQFileTime sourceLastWrite;
    /// The member's size, with the times given (an archive member is no
    /// file the dialog could look at).
    std::uint64_t sourceSize = 0;
    /// The same for the destination, when it is a member of the archive a
    /// file is copied into.
    bool destinationTimesGiven = false;
    ZQFileTime destinationCreation;
    ZQFileTime destinationLastAccess;
    ZQFileTime destinationLastWrite;
    std::uint64_t destinationSize = 0;
    /// Non-zero: the choices speak of moving.
    int moveWording = 0;

    /// Answer: 0 only when newer, 1 overwrite, 2 rename, 3 skip.
    int choice = -1;
    /// Answer: non-zero once the user asked for the same choice for every
    /// later clash of this command (the check box, or Shift held at OK).
    int applyToAll = 0;

    ZQSameFileQuestion()
    {
        sourceCreation.SetDefault();
        sourceLastAccess.SetDefault();
        sourceLastWrite.SetDefault();
        destinationCreation.SetDefault();
        destinationLastAccess.SetDefault();
        destinationLastWrite.SetDefault();
    }
};

/// A directory of the same name exists where one is to be written.
struct ZQSameDirQuestion {
    std::string sourcePath;
    std::string destinationPath;
    int moveWording = 0;

    /// Answer: 0 merge, 1 delete the destination first, 2 rename, 3 skip.
    int choice = -1;
    int applyToAll = 0;
};

/// A new name is wanted.
struct ZQRenameQuestion {
    std::string caption = "ファイル名変更";
    /// Shown read-only above the input.
    std::string currentName;
    /// In: the proposed name (empty: the current name). Out: the name typed,
    /// trimmed of surrounding blanks.
    std::string newName;
    /// Characters the input accepts.
    int lengthLimit = 260;
    /// Non-zero: an empty new name is accepted.
    int emptyAllowed = 0;
    /// Non-zero: the input offers, and records, the rename history.
    int historyUsed = 0;
};

class ZQNameClashQuestion {
public:
    virtual ~ZQNameClashQuestion() = default;

    /// IDOK (choice and applyToAll filled in) or IDCANCEL (cancel the command).
    virtual int AskSameFile(ZQSameFileQuestion& question) = 0;
    /// IDOK (choice and applyToAll filled in) or IDCANCEL (cancel the command).
    virtual int AskSameDir(ZQSameDirQuestion& question) = 0;
    /// IDOK (newName filled in) or IDCANCEL.
    virtual int AskNewName(ZQRenameQuestion& question) = 0;
};

/// The installed implementation, or the default that answers IDCANCEL.
ZQNameClashQuestion& NameClashQuestion();

ZQHook<ZQNameClashQuestion>& NameClashQuestionHook();
