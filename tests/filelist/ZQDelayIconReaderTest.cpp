/*
 * Tests the delayed icon reader. CollectItems takes the items that still lack icons, and the pane,
 * from a list. On its work thread the reader gives each entry an icon key chosen by its kind and
 * MIME type, and hands the icons on in batches. Visitors posted to the UI set the icons on the
 * matching items. FakeMimeSource, installed through the hook, answers the MIME lookups with an
 * optional delay and a gate that can hold a reader in the middle of a lookup. RecordingReader logs
 * every batch, and the factory tests check delivery to a pane and that a reader follows its list
 * to the other pane.
 */
#include "filelist/ZQDelayIconReader.h"

#include "common/sigslot.h"
#include "filelist/ZQDelayIconReaderVisitor.h"
#include "filelist/ZQMimeTypeSource.h"
#include "filelist/ZQTrayIconReaderVisitor.h"
#include "filelist/ZQTrayIconReaer.h"
#include "tests/support/ZQScriptedUiService.h"
#include "ZQFolderFactoryFixture.h"
#include "ZQTestFileList.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Batch = ZQDelayIconReaderVisitor::Batch;
using namespace std::chrono_literals;

// Types by extension, as a MIME database would give them; each lookup may
// take a while, and may wait at a gate the test opens.
class FakeMimeSource : public ZQMimeTypeSource {
public:
    // Install returns the source it replaces, which the destructor puts back.
    FakeMimeSource() : m_previous(MimeTypeSourceHook().Install(this)) {}
    ~FakeMimeSource() override
    {
        // Restore the old source first, then open the gate so held readers go on. Then wait until
        // no lookup is still running inside this object.
        MimeTypeSourceHook().Install(m_previous);
        OpenGate();
        // A stopped reader may still be inside a lookup.
        while (m_inside > 0)
            std::this_thread::sleep_for(1ms);
    }
    FakeMimeSource(const FakeMimeSource&) = delete;
    FakeMimeSource& operator=(const FakeMimeSource&) = delete;

    std::string MimeTypeForName(const std::string& name) const override
    {
        ++m_calls;
        // Counted before the gate, so WaitForCalls also sees a lookup that is held there.
        ++m_inside;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate keeps a spurious wake-up from passing a closed gate.
            m_gateChanged.wait(lock, [this] { return m_open; });
        }
        std::this_thread::sleep_for(m_delay);
        std::string type;
        // Only .txt and .png are known; anything else returns an empty string, which the reader
        // turns into kUnknownKey.
        if (name.ends_with(".txt"))
            type = "text/plain";
        else if (name.ends_with(".png"))
            type = "image/png";
        --m_inside;
        return type;
    }

    void SetDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    void CloseGate() { SetGate(false); }
    void OpenGate() { SetGate(true); }
    int Calls() const { return m_calls; }

    /// Waits until `calls` lookups have started; false after 10 s.
    bool WaitForCalls(int calls) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (m_calls < calls && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return m_calls >= calls;
    }

private:
    // The flag changes under the mutex and waiters are notified after it is released.
    void SetGate(bool open)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = open;
        }
        m_gateChanged.notify_all();
    }

    ZQMimeTypeSource* m_previous;
    std::chrono::milliseconds m_delay{0};
    mutable std::atomic<int> m_calls{0};
    mutable std::atomic<int> m_inside{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_gateChanged;
    bool m_open = true;
};

// Keeps a copy of every batch it hands on, with the time it was made.
class RecordingReader : public ZQDelayIconReader {
public:
    struct Record {
        std::vector<std::string> paths;
        std::chrono::steady_clock::time_point when;
        int pane;
    };

    std::vector<Record> Records() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

protected:
    // Records the paths and the time, then hands the batch on, so the reader behaves as before.
    std::unique_ptr<ZQDelayIconReaderVisitor> NewVisitor(Batch batch, int pane) const override
    {
        Record record{{}, std::chrono::steady_clock::now(), pane};
        for (const auto& entry : batch)
            record.paths.push_back(entry.first);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.push_back(std::move(record));
        }
        return ZQDelayIconReader::NewVisitor(std::move(batch), pane);
    }

private:
    mutable std::mutex m_mutex;
    mutable std::vector<Record> m_records;
};

// Starts a reader and keeps it alive until the end of the test.
template <class Reader>
Reader& StartReader(std::unique_ptr<Reader> made, ZQWorkThreadRef& keep)
{
    // Once keep holds the self-reference, the unique_ptr gives up ownership, so the reader is
    // freed through that reference only.
    Reader& reader = *made;
    keep = reader.GetSelfRef();
    made.release();
    EXPECT_TRUE(reader.Start());
    return reader;
}

std::string KeyOf(const ZQFileItem& item)
{
    // "(none)" marks a missing icon apart from any real key.
    return item.GetIcon() ? item.GetIcon()->GetKey() : std::string("(none)");
}

ZQSharedCountedPtr<ZQIconHandle> Icon(const std::string& key)
{
    return ZQSharedCountedPtr<ZQIconHandle>(new ZQIconHandle(key));
}

TEST(ZQDelayIconReaderTest, IconKeysByKindAndName)
{
    FakeMimeSource source;
    ZQDelayIconReader reader;
    const struct {
        const char* path;
        plat::DWORD attributes;
        const char* key;
    } cases[] = {
        {"T:\\a\\..", plat::FILE_ATTRIBUTE_DIRECTORY, ZQDelayIconReader::kParentFolderKey},
        {"T:\\a\\sub", plat::FILE_ATTRIBUTE_DIRECTORY, "inode/directory"},
        {"T:\\a\\sub.txt", plat::FILE_ATTRIBUTE_DIRECTORY | plat::FILE_ATTRIBUTE_REPARSE_POINT, "inode/directory"},
        {"T:\\a\\notes.txt", 0, "text/plain"},
        {"T:\\a\\写真.png", plat::FILE_ATTRIBUTE_HIDDEN, "image/png"},
        {"T:\\a\\program.exe", 0, ZQDelayIconReader::kUnknownKey},
        {"T:\\a\\noextension", 0, ZQDelayIconReader::kUnknownKey},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(reader.ReadIcon(row.path, row.attributes)->GetKey(), row.key);
    }
    // One icon object per kind.
    EXPECT_EQ(reader.ReadIcon("T:\\x.txt", 0).Get(), reader.ReadIcon("T:\\y.txt", 0).Get());
}

TEST(ZQDelayIconReaderTest, WithoutAMimeSourceFilesAreOfUnknownType)
{
    // With no source installed, every file is of unknown type, while folders still get
    // kDirectoryKey.
    ASSERT_FALSE(MimeTypeSourceHook().IsInstalled());
    ZQDelayIconReader reader;
    EXPECT_EQ(reader.ReadIcon("T:\\notes.txt", 0)->GetKey(), ZQDelayIconReader::kUnknownKey);
    EXPECT_EQ(reader.ReadIcon("T:\\dir", plat::FILE_ATTRIBUTE_DIRECTORY)->GetKey(), ZQDelayIconReader::kDirectoryKey);
}

TEST(ZQDelayIconReaderTest, CollectsTheItemsWithoutIconsAndThePane)
{
    ZQTestFileList list;
    list.SetRealPath(ZQPath("T:\\dir"));
    list.SetPane(1);
    AddTestItem(list, "..", plat::FILE_ATTRIBUTE_DIRECTORY);
    AddTestItem(list, "a.txt");
    AddTestItem(list, "has icon.txt").SetIcon(Icon("text/plain"));
    AddTestItem(list, "sub", plat::FILE_ATTRIBUTE_DIRECTORY);
    ZQDelayIconReader reader;
    // Entries are keyed by full path with their attributes. ".." is included, and the item that
    // already has an icon is left out.
    reader.CollectItems(list);
    EXPECT_EQ(reader.GetPane(), 1);
    const std::map<std::string, plat::DWORD> expected = {
        {"T:\\dir\\..", plat::FILE_ATTRIBUTE_DIRECTORY},
        {"T:\\dir\\a.txt", 0},
        {"T:\\dir\\sub", plat::FILE_ATTRIBUTE_DIRECTORY},
    };
    EXPECT_EQ(reader.GetEntries(), expected);
}

TEST(ZQDelayIconReaderTest, VisitorGivesIconsToListedNamesOnly)
{
    ZQTestFileList list;
    list.SetRealPath(ZQPath("T:\\dir"));
    AddTestItem(list, "a.txt");
    AddTestItem(list, "b.png").SetIcon(Icon("old"));
    AddTestItem(list, "c");
    Batch batch = {
        {"T:\\dir\\a.txt", Icon("text/plain")},
        {"T:\\dir\\b.png", Icon("image/png")},
        {"T:\\dir\\gone.txt", Icon("text/plain")},
        // Another folder's entry, from a reader of a list this pane no longer shows.
        {"T:\\other\\c", Icon("x")},
    };
    ZQDelayIconReaderVisitor visitor(std::move(batch), 0);
    // Entries are matched by full path within the list's folder. Entries for names that are gone
    // or for other folders are ignored. b.png's old icon is replaced but does not count as newly
    // loaded, and the batch is emptied.
    EXPECT_TRUE(visitor.Visit(list));
    EXPECT_EQ(KeyOf(*list.ItemAt(0)), "text/plain");
    EXPECT_EQ(KeyOf(*list.ItemAt(1)), "image/png");
    EXPECT_EQ(KeyOf(*list.ItemAt(2)), "(none)");
    // b.png had an icon already: only a.txt is a newly loaded one.
    EXPECT_EQ(list.GetIconCount(), 1);
    EXPECT_TRUE(visitor.GetBatch().empty());
}

TEST(ZQDelayIconReaderTest, TrayVisitorMatchesFullPaths)
{
    ZQTestFileList tray;
    tray.SetRealPath(ZQPath("T:\\trays\\one.FTR"));
    AddTestItem(tray, "a.txt");
    AddTestItem(tray, "b.txt").SetIcon(Icon("old"));
    AddTestItem(tray, "c.png");
    Batch batch = {
        {"T:\\trays\\one.FTR\\a.txt", Icon("text/plain")},
        {"T:\\trays\\one.FTR\\b.txt", Icon("text/plain")},
        {"T:\\trays\\one.FTR\\elsewhere.png", Icon("image/png")},
    };
    ZQTrayIconReaderVisitor visitor(std::move(batch), 1);
    // Unlike the folder visitor, the tray visitor keeps an icon b.txt already has, so only a.txt
    // counts.
    EXPECT_TRUE(visitor.Visit(tray));
    EXPECT_EQ(KeyOf(*tray.ItemAt(0)), "text/plain");
    EXPECT_EQ(KeyOf(*tray.ItemAt(1)), "old");
    EXPECT_EQ(KeyOf(*tray.ItemAt(2)), "(none)");
    EXPECT_EQ(tray.GetIconCount(), 1);
    EXPECT_TRUE(visitor.GetBatch().empty());
}

TEST(ZQDelayIconReaderTest, TrayReaderMakesTrayVisitors)
{
    class Probe : public ZQTrayIconReaer {
    public:
        // Make exposes the protected NewVisitor, so the type of the visitor it makes can be
        // checked.
        std::unique_ptr<ZQDelayIconReaderVisitor> Make() const { return NewVisitor({}, 0); }
    };
    Probe probe;
    EXPECT_NE(dynamic_cast<ZQTrayIconReaderVisitor*>(probe.Make().get()), nullptr);
}

TEST(ZQDelayIconReaderTest, ManyEntriesArriveInSeveralBatches)
{
    ZQScriptedUiService ui;
    FakeMimeSource source;
    source.SetDelay(1ms);
    ZQTestFileList list;
    list.SetRealPath(ZQPath("T:\\big"));
    list.SetPane(1);
    // At 1 ms or more per lookup, 1500 entries take at least 1.5 s, which is enough for more than
    // one batch.
    constexpr int kCount = 1500;
    for (int i = 0; i < kCount; ++i)
        AddTestItem(list, "file" + std::to_string(10000 + i) + ".txt");
    auto made = std::make_unique<RecordingReader>();
    made->CollectItems(list);
    const auto started = std::chrono::steady_clock::now();
    ZQWorkThreadRef keep;
    RecordingReader& reader = StartReader(std::move(made), keep);
    const auto deadline = started + 60s;
    while (reader.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(reader.IsRunning());
    const std::vector<RecordingReader::Record> records = reader.Records();
    ASSERT_GE(records.size(), 2u);
    // The first batch is made no sooner than kBatchInterval after the start.
    EXPECT_GE(records.front().when - started, ZQDelayIconReader::kBatchInterval);
    std::set<std::string> seen;
    for (const auto& record : records) {
        EXPECT_EQ(record.pane, 1);
        seen.insert(record.paths.begin(), record.paths.end());
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCount));
    // Each batch is posted to the UI exactly once, and together the batches cover all 1500 paths.
    EXPECT_EQ(ui.PostedCount(), static_cast<int>(records.size()));
}

TEST(ZQDelayIconReaderTest, StoppingEndsPromptlyAndDropsTheBatchBeingFilled)
{
    ZQScriptedUiService ui;
    FakeMimeSource source;
    source.SetDelay(1ms);
    ZQTestFileList list;
    list.SetRealPath(ZQPath("T:\\big"));
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i)
        AddTestItem(list, "f" + std::to_string(i) + ".txt");
    auto made = std::make_unique<RecordingReader>();
    made->CollectItems(list);
    ZQWorkThreadRef keep;
    RecordingReader& reader = StartReader(std::move(made), keep);
    // Waits until the reader is well into the 20000 lookups before stopping it.
    ASSERT_TRUE(source.WaitForCalls(20));
    // Reading every icon would take 20 s: stopping cuts it short.
    EXPECT_TRUE(reader.StopAndWait(std::chrono::milliseconds(2000)));
    EXPECT_LT(source.Calls(), kCount);
    // The half-filled batch is dropped: no batch was made and nothing was posted.
    EXPECT_TRUE(reader.Records().empty());
    EXPECT_EQ(ui.PostedCount(), 0);
}

// With the folder factory: batches reach the pane's list, and a reader
// follows its list to the other pane.
class ZQDelayIconReaderFactoryTest : public ZQFolderFactoryTest, public sigslot::has_slots {
protected:
    void SetUp() override
    {
        ZQFolderFactoryTest::SetUp();
        factory->ItemChanged.Connect(this, &ZQDelayIconReaderFactoryTest::OnItemChanged);
    }

    void TearDown() override
    {
        // A reader held at the gate would keep the factory's shutdown
        // waiting for it.
        source.OpenGate();
        ZQFolderFactoryTest::TearDown();
    }

    // Records every item-changed signal with its pane and item index.
    void OnItemChanged(int pane, int item) { changed.emplace_back(pane, item); }

    /// Waits until the list's reader has ended, then runs the posted work.
    void WaitForIcons(ZQFileList& list)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (list.IsIconReaderRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        ASSERT_FALSE(list.IsIconReaderRunning());
        // The posted visitors run here, on the test thread, after the reader's thread has ended.
        ui.RunPosted();
    }

    static std::set<std::string> Keys(const ZQFileList& list)
    {
        std::set<std::string> keys;
        for (int i = 0; i < list.GetCount(); ++i)
            keys.insert(list.ItemAt(i)->GetNameText() + "=" + KeyOf(*list.ItemAt(i)));
        return keys;
    }

    FakeMimeSource source;
    std::vector<std::pair<int, int>> changed;
};

TEST_F(ZQDelayIconReaderFactoryTest, IconsReachTheListOfThePane)
{
    Show(1, "T:\\a");
    ZQFileOperator& list = *factory->GetCurrentList(1);
    ASSERT_TRUE(list.StartIconReader());
    WaitForIcons(list);
    EXPECT_EQ(Keys(list), (std::set<std::string>{"..=" + std::string(ZQDelayIconReader::kParentFolderKey),
                                                 "b=inode/directory", "x.txt=text/plain", "y.txt=text/plain"}));
    EXPECT_EQ(list.GetIconCount(), list.GetCount());
    // There is one change signal per item that gets an icon, all of them for pane 1.
    ASSERT_EQ(changed.size(), 4u);
    for (const auto& [pane, item] : changed)
        EXPECT_EQ(pane, 1);
}

TEST_F(ZQDelayIconReaderFactoryTest, AReaderFollowsItsListToTheOtherPane)
{
    const struct {
        const char* name;
        bool (*move)(ZQFolderFactory&);
    } cases[] = {
        {"swap panes", [](ZQFolderFactory& f) { return f.SwapPanes(); }},
        {"move the tab", [](ZQFolderFactory& f) { return f.MoveTabToOtherPane(0); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each case rebuilds the factory, so the two moves do not affect each other.
        TearDown();
        SetUp();
        changed.clear();
        Show(0, "T:\\a");
        Show(1, "T:\\b");
        // The new tab keeps a list in pane 0 after the move. Tab 0, showing T:\a, is then selected
        // as the list that moves.
        ASSERT_EQ(factory->NewTab(0, -2), 1);
        ASSERT_TRUE(factory->SelectTab(0, 0));
        ZQFileOperator* moving = factory->GetCurrentList(0);
        // With the gate closed, the reader is held inside a lookup when the tab moves.
        source.CloseGate();
        // Counted before the start: the reader may be at the gate before
        // StartIconReader returns.
        const int calls = source.Calls();
        ASSERT_TRUE(moving->StartIconReader());
        ASSERT_TRUE(source.WaitForCalls(calls + 1));
        ASSERT_TRUE(row.move(*factory));
        ASSERT_EQ(factory->GetCurrentList(1), moving);
        ASSERT_EQ(moving->GetPane(), 1);
        source.OpenGate();
        WaitForIcons(*moving);
        // The first reader was stopped; the one started for pane 1 delivered.
        EXPECT_EQ(moving->GetIconCount(), moving->GetCount());
        EXPECT_FALSE(changed.empty());
        for (const auto& [pane, item] : changed)
            EXPECT_EQ(pane, 1);
        // The list now in pane 0 got no icons, so no batch reached the wrong pane.
        const ZQFileOperator& other = *factory->GetCurrentList(0);
        for (int i = 0; i < other.GetCount(); ++i)
            EXPECT_FALSE(other.ItemAt(i)->GetIcon()) << other.ItemAt(i)->GetNameText();
    }
}

}  // namespace
