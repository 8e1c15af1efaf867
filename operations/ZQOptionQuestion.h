#pragma once
// The option dialogs the attribute and time-stamp commands show once they
// run: the new attributes and the new time stamps. The commands run on
// command threads without a user interface; they fill a plain record, ask
// through the installed implementation (which runs the dialog on the
// user-interface thread and blocks until it closes) and read the answer
// back from the record. The composition root installs the real dialogs
// (OptionQuestionHook); tests install scripted answers.
//
// Until one is installed each question says in the status bar that its
// dialog is not built yet and answers IDCANCEL, which cancels the command.
// Every member may be called from any thread.

#include "common/ZQHook.h"

#include <string>

/// The attributes to give the targets.
struct ZQAttributesQuestion {
    /// The bits the four check boxes stand for, in their order.
    static constexpr int kCount = 4;
    enum Index { kReadOnly = 0, kHidden = 1, kSystem = 2, kArchive = 3 };
    /// Per check box: clear the attribute, set it, or leave it as it is.
    enum Mode { kClear = 0, kSet = 1, kKeep = 2 };

    /// The item's name, or "マークされた項目" for several items.
    std::string targetText;
    /// The current bits of the (first) item, 0 or 1 each.
    int current[kCount] = {0, 0, 0, 0};
    /// One item: the boxes are two-state and start at the current bits;
    /// several: they are three-state and start at kKeep.
    bool singleItem = false;

    /// Answer: kClear, kSet or kKeep per box.
    int modes[kCount] = {kKeep, kKeep, kKeep, kKeep};
    /// Answer: non-zero to change everything inside directories too.
    int recurse = 0;
};

/// The time stamps to give the targets.
struct ZQTimestampQuestion {
    enum Time { kCreation = 0, kLastAccess = 1, kLastWrite = 2 };
    enum Field { kYear = 0, kMonth = 1, kDay = 2, kHour = 3, kMinute = 4, kSecond = 5 };

    /// The item's name, or "マークしたファイルすべて" for several items.
    std::string targetText;
    /// In: the first file's three times as local calendar fields. Out: the
    /// times typed (every field in its range, every date one that exists).
    int fields[3][6] = {};
    /// Answer: non-zero for each time to be set.
    int enabled[3] = {1, 1, 1};
};

class ZQOptionQuestion {
public:
    virtual ~ZQOptionQuestion() = default;

    /// IDOK (modes and recurse filled in) or IDCANCEL.
    virtual int AskAttributes(ZQAttributesQuestion& question) = 0;
    /// IDOK (fields and enables filled in) or IDCANCEL.
    virtual int AskTimestamps(ZQTimestampQuestion& question) = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQOptionQuestionStandIn : public ZQOptionQuestion {
public:
    int AskAttributes(ZQAttributesQuestion& question) override;
    int AskTimestamps(ZQTimestampQuestion& question) override;
};

/// The installed implementation, or the stand-in that answers IDCANCEL.
ZQOptionQuestion& OptionQuestion();

ZQHook<ZQOptionQuestion>& OptionQuestionHook();
