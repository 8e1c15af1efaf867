/*
 * Holds the installed user-interface service behind a ZQHook whose default is a silent
 * implementation. ZQUi reads the hook on each call. The two free helpers wrap its MessageBox and
 * Post.
 */
#include "common/ZQUiService.h"

#include "common/ZQHook.h"
#include "common/ZQWinConstants.h"

#include <utility>

namespace {

// Stands in until the user interface exists: nobody is there to answer.
class ZQSilentUiService final : public ZQUiService {
public:
    // Every box is answered as cancelled, with no keys held.
    BoxAnswer MessageBox(const std::string&, const std::string&, unsigned int) override { return {IDCANCEL, 0}; }
    int RunOnUIThread(const std::function<int()>&) override { return IDCANCEL; }
    // Returning false drops the visitor, which the unique_ptr then deletes.
    bool Post(std::unique_ptr<ZQUiVisitor>) override { return false; }
    void RefreshCommandProgress() override {}
    void Beep(unsigned int) override {}
    void SetStatusText(const std::string&) override {}
    bool IsMainWindowBlocked() override { return false; }
    unsigned int GetAsyncKeys() override { return 0; }
    void ProcessPendingEvents() override {}
};

class ZQFunctionVisitor final : public ZQUiVisitor {
public:
    explicit ZQFunctionVisitor(std::function<void()> work) : m_work(std::move(work)) {}
    void Visit() override { m_work(); }

private:
    std::function<void()> m_work;
};

ZQSilentUiService g_silent;
// The hook starts out holding g_silent, so ZQUi() works before anything is installed.
ZQHook<ZQUiService> g_hook("ZQUiService", g_silent);

}  // namespace

ZQUiService& ZQUi()
{
    return g_hook.Get();
}

ZQHook<ZQUiService>& UiServiceHook()
{
    return g_hook;
}


int ThreadMessageBox(const std::string& text, const std::string& caption, unsigned int type)
{
    // Only the button id is kept; the keys held down are dropped.
    return ZQUi().MessageBox(text, caption, type).id;
}

bool PostToUiThread(std::function<void()> work)
{
    // Wraps `work` in a visitor owned by the post.
    return ZQUi().Post(std::make_unique<ZQFunctionVisitor>(std::move(work)));
}
