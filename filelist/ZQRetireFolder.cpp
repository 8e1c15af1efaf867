#include "filelist/ZQRetireFolder.h"

#include "filelist/ZQFileList.h"
#include "filelist/ZQCleanUpFileList.h"

namespace {

// Closes the object before deleting it; the clean-up thread deletes this
// holder through its own destructor.
class ClosingHolder {
public:
    explicit ClosingHolder(std::unique_ptr<ZQFileList> list) : m_list(std::move(list)) {}
    ClosingHolder(const ClosingHolder&) = delete;
    ClosingHolder& operator=(const ClosingHolder&) = delete;

    ~ClosingHolder()
    {
        try {
            m_list->Close();
        } catch (...) {
            // The object goes all the same; a failed close has nobody to tell.
        }
    }

private:
    std::unique_ptr<ZQFileList> m_list;
};

}  // namespace

ZQWorkThreadRef RetireFolderObject(std::unique_ptr<ZQFileList> list)
{
    if (!list)
        return {};
    auto holder = std::make_unique<ClosingHolder>(std::move(list));
    auto* thread = new ZQCleanUpFileList;
    thread->SetList(std::move(holder));
    return StartCleanUp(thread);
}
