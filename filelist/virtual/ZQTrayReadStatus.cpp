/*
 * Reports a tray read's progress to the status bar and lets the read stop. Report first asks
 * `stopped`, then, once kFirstShowMs have passed since construction, posts a percentage each time
 * it rises above the last one shown. Post wraps the text in a visitor that the folder factory
 * runs, and the visitor emits StatusText.
 */
#include "filelist/virtual/ZQTrayReadStatus.h"

#include "common/ZQClock.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFolderFactoryVisitor.h"
#include "filelist/ZQVisitorPost.h"

#include <memory>
#include <utility>

namespace {

class ZQStatusTextVisitor final : public ZQFolderFactoryVisitor {
public:
    explicit ZQStatusTextVisitor(std::string text) : m_text(std::move(text)) {}

    bool Visit(ZQFolderFactory& factory) override
    {
        factory.StatusText.Emit(m_text.c_str());
        return true;
    }

private:
    std::string m_text;
};

}  // namespace

ZQTrayReadStatus::ZQTrayReadStatus(ZQPath tray, std::function<bool()> stopped)
    : m_tray(std::move(tray)), m_stopped(std::move(stopped)), m_start(Clock().TickCount())
{
}

bool ZQTrayReadStatus::Report(std::uint64_t done, std::uint64_t total)
{
    if (m_stopped())
        return false;
    // A total of zero would divide by zero below, so it shows nothing.
    if (total == 0 || Clock().TickCount() - m_start < kFirstShowMs)
        return true;
    // m_shown starts at -1, so the first call after the delay shows even 0%. With 1 of 3 bytes
    // done the percentage is 33; it is posted once and not again until 2 of 3 gives 66.
    const int percent = static_cast<int>(done * 100 / total);
    if (percent > m_shown) {
        m_shown = percent;
        Post("読み込み中:" + m_tray.GetText() + " " + std::to_string(percent) + "%");
    }
    return true;
}

void ZQTrayReadStatus::Post(const std::string& text)
{
    PostFolderFactoryVisitor(std::make_unique<ZQStatusTextVisitor>(text));
}
