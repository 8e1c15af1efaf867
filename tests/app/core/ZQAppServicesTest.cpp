/*
 * Tests the application-wide services object: its start and shut-down order, the settings-folder
 * watch, reloading options, damaged or unusable settings files, the execution history, the
 * archiver wrappers and the add-in notifications. The fixture maps drive T: to a temporary tree
 * and points the configuration folder at T:\settings. It installs fake parts that append each step
 * to `log`, so a test can compare the exact order of calls. The destructor shuts down any instance
 * that is left. It then allows a new one and puts back the core parts and the old folder, so each
 * test starts from no instance.
 */
#include "app/core/ZQAppServices.h"

#include "app/core/ZQAppArchiverCheck.h"
#include "app/core/ZQAppFactoryServices.h"
#include "filelist/ZQFileOperatorServices.h"
#include "options/ZQOptions.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQRecordingAddinEvents.h"
#include "tests/support/ZQTempTree.h"
#include "workers/ZQNotifyAddin.h"
#include "workers/ZQWorkThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Notes what a command launches.
class ZQLaunchLog final : public ZQFileOperatorServicesStandIn {
public:
    // Each entry is "program|arguments|directory", for example "make|-j4 all|T:\src" as checked in
    // the execution-history test.
    std::vector<std::string> launched;
    bool LaunchCommandLine(const std::string& program, const std::string& arguments,
                           const std::string& directory) override
    {
        launched.push_back(program + "|" + arguments + "|" + directory);
        // Reporting success lets the caller treat the chosen command as launched.
        return true;
    }
};

class ZQAppServicesTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so `tree` exists before `drives` maps T: to its
    // root. The tree holds both settings/ and other/, so both configuration folders used below
    // exist.
    ZQAppServicesTest() : tree({"settings/", "other/"}), drives({{'T', tree.Root()}})
    {
        // The configuration folder is a global option, so its value is kept here and restored in
        // the destructor.
        m_oldConfigDir = ZQOptions::ConfigDir.Get();
        ZQOptions::ConfigDir.Set(ZQPath("T:\\settings"));
        // The fakes must be in place before any `GetInstance`, because the parts are taken when
        // the instance is made. A test that wants other parts calls `SetParts` again before its
        // first `GetInstance`.
        ZQAppServices::SetParts(FakeParts());
    }

    ~ZQAppServicesTest() override
    {
        // After a `Shutdown`, `GetInstance` answers null until `AllowNewInstance` is called. Both
        // calls are therefore needed here for the next test. Calling `Shutdown` when there is no
        // instance simply returns false.
        ZQAppServices::Shutdown();
        ZQAppServices::AllowNewInstance();
        // Puts back the real parts so code outside this fixture does not keep the logging fakes.
        ZQAppServices::SetParts(ZQAppServicesParts::Core());
        ZQOptions::ConfigDir.Set(m_oldConfigDir);
    }

    /// Parts that log each step; the log also tells which settings files
    /// were on disk when the options were saved.
    ZQAppServicesParts FakeParts()
    {
        ZQAppServicesParts parts;
        // These lambdas capture `this`. The destructor runs `Shutdown` before members are
        // destroyed, so every logged step still finds a live log and tree.
        parts.loadOptions = [this] { log.push_back("load options"); };
        parts.saveOptions = [this] {
            // Records "yes" only when all three list files exist at save time. The log therefore
            // shows whether the lists were written before the options.
            log.push_back("save options; lists saved: " +
                          std::string(tree.Exists("settings/jump_dir.xml") && tree.Exists("settings/history_dir.xml") &&
                                              tree.Exists("settings/history_exec.xml")
                                          ? "yes"
                                          : "no"));
        };
        // The reload callback is ignored: this watch only logs its start and stop and spins until
        // stopped. `folder` arrives in program form, e.g. "T:\settings".
        parts.makeSettingsWatch = [this](const std::string& folder, ZQConfigReload) -> std::unique_ptr<ZQWorkThread> {
            return std::make_unique<FakeWatchWithStop>(*this, folder);
        };
        parts.endThreads = [this] { log.push_back("end threads"); };
        return parts;
    }

    // Logs its stop together with whether any list was saved by then.
    class FakeWatchWithStop final : public ZQWorkThread {
    public:
        // The thread name is passed to the base class unchanged.
        FakeWatchWithStop(ZQAppServicesTest& test, std::string folder)
            : ZQWorkThread("cfg watch dog"), m_test(test), m_folder(std::move(folder))
        {
        }
        bool Start() override
        {
            // Logs before the base class starts the thread, so "watch start" follows "load
            // options" in the log.
            m_test.log.push_back("watch start " + m_folder);
            return ZQWorkThread::Start();
        }
        bool RequestStop() override
        {
            // Checks only jump_dir.xml. A "no" at shut-down shows the watch was stopped before any
            // list was written.
            m_test.log.push_back(std::string("watch stop; lists saved: ") +
                                 (m_test.tree.Exists("settings/jump_dir.xml") ? "yes" : "no"));
            return ZQWorkThread::RequestStop();
        }

    protected:
        // Polls every millisecond, so a stop request ends the thread within about a millisecond.
        bool Run() override
        {
            while (!StopRequested())
                std::this_thread::sleep_for(1ms);
            return true;
        }

    private:
        ZQAppServicesTest& m_test;
        std::string m_folder;
    };

    ZQScriptedUiService ui;
    ZQTempTree tree;
    ZQScopedDrives drives;
    std::vector<std::string> log;

private:
    ZQPath m_oldConfigDir;
};

// Polls `condition` every 5 ms for up to 10 seconds. It returns false on timeout, so a failing
// ASSERT reports the problem instead of hanging the test.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

}  // namespace

TEST_F(ZQAppServicesTest, StartsAndStopsItsPartsInOrder)
{
    ZQAppServices* services = ZQAppServices::GetInstance();
    ASSERT_NE(services, nullptr);
    // A second call returns the same pointer instead of making another instance.
    EXPECT_EQ(ZQAppServices::GetInstance(), services) << "one instance";
    EXPECT_TRUE(services->IsConfigWatchDogRunning());
    // Making the instance loads the options first and then starts the watch on the configuration
    // folder, named in program form.
    EXPECT_EQ(log, (std::vector<std::string>{"load options", "watch start T:\\settings"}));
    EXPECT_EQ(services->GetJumpDir().GetActivePage(), 1) << "the lists are loaded";
    EXPECT_EQ(services->GetHistoryDir().GetLineCount(0), 1);

    log.clear();
    ASSERT_TRUE(ZQAppServices::Shutdown());
    // Shut-down order: the watch stops while no list is saved yet, then the lists are written
    // before the options are saved, and the worker threads end last.
    EXPECT_EQ(log, (std::vector<std::string>{"watch stop; lists saved: no", "save options; lists saved: yes",
                                             "end threads"}));
    EXPECT_EQ(ZQAppServices::GetInstance(), nullptr);
    EXPECT_EQ(ZQAppServices::GetExistingInstance(), nullptr);
    // A second shut-down finds nothing to stop and reports false.
    EXPECT_FALSE(ZQAppServices::Shutdown());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ZQAppServicesTest, ShutdownWithoutAnInstanceMakesNone)
{
    // `Shutdown` must not create an instance just to end it: no load is logged and no list file
    // appears.
    EXPECT_FALSE(ZQAppServices::Shutdown());
    EXPECT_EQ(ZQAppServices::GetInstance(), nullptr);
    EXPECT_TRUE(log.empty()) << "nothing was loaded to be shut down";
    EXPECT_FALSE(tree.Exists("settings/jump_dir.xml"));
}

TEST_F(ZQAppServicesTest, ReloadingTheOptionsMovesTheWatch)
{
    ZQAppServices* services = ZQAppServices::GetInstance();
    log.clear();
    ZQOptions::ConfigDir.Set(ZQPath("T:\\other"));
    // Reloading stops the old watch, loads the options and starts a new watch on the folder now
    // set. Nothing is saved in between.
    services->ReloadOptions();
    EXPECT_EQ(log, (std::vector<std::string>{"watch stop; lists saved: no", "load options", "watch start T:\\other"}));
    EXPECT_TRUE(services->IsConfigWatchDogRunning());
}

TEST_F(ZQAppServicesTest, TheSettingsWatchReloadsChangedListsUntilShutdown)
{
    // Core parts with no-op option and thread hooks, so the real settings watch runs on
    // T:\settings and only the lists are exercised.
    ZQAppServices::SetParts([] {
        ZQAppServicesParts parts = ZQAppServicesParts::Core();
        parts.loadOptions = [] {};
        parts.saveOptions = [] {};
        parts.endThreads = [] {};
        return parts;
    }());
    ZQAppServices* services = ZQAppServices::GetInstance();
    ASSERT_TRUE(services->IsConfigWatchDogRunning());
    std::string title;
    std::string dest;

    // Another program writes the jump directories: the watch posts, the
    // user-interface thread reloads.
    tree.Add("settings/jump_dir.xml", "<jump><page no=\"1\"><item key=\"A\" title=\"t\" dest=\"T:\\x\"/></page></jump>");
    // The watch posts its work to the user-interface service from its own thread. Nothing is
    // reloaded until the posted work runs.
    ASSERT_TRUE(WaitFor([&] { return ui.PostedCount() > 0; }));
    // The watch may post more than once while the file is written.
    ASSERT_TRUE(WaitFor([&] {
        ui.RunPosted();
        return services->GetJumpDir().ReadItem(1, 9, title, dest);
    }));
    EXPECT_EQ(dest, "T:\\x");

    // A change posted just before shut-down reaches no services.
    std::ofstream(tree.Host("settings/touch.txt")) << "x";
    ASSERT_TRUE(WaitFor([&] { return ui.PostedCount() > 0; }));
    tree.Add("settings/history_exec.xml", "<history><page no=\"1\"><item cmd=\"late\"/></page></history>");
    // The work posted before this shut-down runs only afterwards, on the next line, and must find
    // no instance to act on.
    ASSERT_TRUE(ZQAppServices::Shutdown());
    ui.RunPosted();
    EXPECT_EQ(ZQAppServices::GetExistingInstance(), nullptr);
}

// The configuration program, started by hand, saves a value while the file
// manager runs: the watch of the registry store's folder has the file
// manager take it in at once, and the key file too, and its end does not
// undo it.
TEST_F(ZQAppServicesTest, ASettingAnotherProgramSavesIsTakenInAtOnce)
{
    ZQPrivateHome home;
    // The registry-backed profile store must be usable before the options are read from or written
    // to it.
    ASSERT_EQ(plat::RegCheckStore().error, plat::ERROR_SUCCESS);
    // Only the thread hook is replaced, so the options really load from and save to the profile
    // store.
    ZQAppServices::SetParts([] {
        ZQAppServicesParts parts = ZQAppServicesParts::Core();
        parts.endThreads = [] {};
        return parts;
    }());
    ZQAppServices* services = ZQAppServices::GetInstance();
    // The value starts true once the options are loaded.
    ASSERT_TRUE(ZQOptions::Forbid2ndInst);
    int keysFollowed = 0;
    services->SetKeysFollower([&] { ++keysFollowed; });

    // Writing through the profile stands in for the other program. The watch on the store's folder
    // posts, and the posted work reloads the option and the key file.
    plat::WriteProfileInt("Options", "Forbid2ndInst", 0);
    ASSERT_TRUE(WaitFor([&] {
        ui.RunPosted();
        return !ZQOptions::Forbid2ndInst;
    }));
    EXPECT_GT(keysFollowed, 0);
    ASSERT_TRUE(ZQAppServices::Shutdown());
    // Saving the options at shut-down keeps the value taken in, 0, instead of writing back the
    // value loaded at start.
    EXPECT_EQ(plat::GetProfileInt("Options", "Forbid2ndInst", 1), 0u);
}

// A settings folder that is a file: told once at start, and nothing is
// tried there at the end.
TEST_F(ZQAppServicesTest, ASettingsFolderThatIsAFileIsToldOnce)
{
    // The configuration folder is made to name a plain file, which cannot hold the settings.
    tree.Add("file");
    ZQOptions::ConfigDir.Set(ZQPath("T:\\file"));
    ZQAppServices* services = ZQAppServices::GetInstance();
    ASSERT_NE(services, nullptr);
    // The notice is shown once, however many times start notices are asked for.
    services->ShowStartNotices();
    services->ShowStartNotices();
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_NE(ui.Boxes()[0].text.find("設定ファイルを置くディレクトリを使えません。\nT:\\file"), std::string::npos)
        << ui.Boxes()[0].text;
    // Gives the history something to save, so shut-down would have a reason to write.
    services->GetHistoryDir().GetStream().AddFront(ZQPath("T:\\d"), "");
    ASSERT_TRUE(ZQAppServices::Shutdown());
    EXPECT_EQ(ui.Boxes().size(), 1u);
    // No second box is shown and nothing is written into the file.
    EXPECT_EQ(tree.Read("file"), "");
}

TEST_F(ZQAppServicesTest, UnreadableListsAreReportedAndKeptAside)
{
    tree.Add("settings/jump_dir.xml", "<jump><page");
    tree.Add("settings/history_dir.xml", "not xml");
    ZQAppServices* services = ZQAppServices::GetInstance();
    ASSERT_NE(services, nullptr);
    // Damage found while loading is only reported when start notices are shown.
    EXPECT_TRUE(ui.Boxes().empty()) << "told once the main window shows";
    services->ShowStartNotices();
    services->ShowStartNotices();
    const std::vector<ZQScriptedUiService::ShownBox> boxes = ui.Boxes();
    // One box for each damaged file, the jump list first.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("jump_dir.xml"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[1].text.find("history_dir.xml"), std::string::npos) << boxes[1].text;
    // With its file unreadable, the directory history starts empty in tab 0.
    EXPECT_EQ(services->GetHistoryDir().GetLineCount(0), 0) << "the factory opens its default tabs";

    services->GetJumpDir().WriteItem(0, "new", "T:\\n");
    ASSERT_TRUE(ZQAppServices::Shutdown());
    // The damaged text is kept in a .bak copy beside the list, and a fresh list holding the new
    // item is written.
    EXPECT_EQ(tree.Read("settings/jump_dir.xml.bak"), "<jump><page");
    EXPECT_EQ(tree.Read("settings/history_dir.xml.bak"), "not xml");
    EXPECT_NE(tree.Read("settings/jump_dir.xml").find("T:\\n"), std::string::npos);
}

// A start that finds the jump list damaged again keeps that damage in a
// copy of its own and names it: the copy of an earlier damage still holds
// the user's folders.
TEST_F(ZQAppServicesTest, EveryDamagedStartKeepsItsOwnCopyAndNamesIt)
{
    tree.Add("settings/jump_dir.xml", "<jump><page no=\"1\"><item key=\"1\" dest=\"T:\\mine\"/></page></jump>");
    struct Damage {
        const char* what;
        std::string (*make)(const std::string& file);
    };
    // Three kinds of damage, each applied over two rounds, give six damaged starts in all.
    const Damage damages[] = {
        {"truncated", [](const std::string& file) { return file.substr(0, file.size() / 2); }},
        {"junk", [](const std::string&) { return std::string("XX"); }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    std::vector<std::pair<std::string, std::string>> copies;  // name, what it must hold
    for (int round = 0; round < 2; ++round) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(testing::Message() << damage.what << ", round " << round + 1);
            // Damage is applied to the file as the previous start left it. That file was rewritten
            // at shut-down with the "new" item, so "truncated" halves a freshly saved list.
            const std::string damaged = damage.make(tree.Read("settings/jump_dir.xml"));
            tree.Add("settings/jump_dir.xml", damaged);
            // The first copy is "settings/jump_dir.xml.bak". Later copies are numbered by their
            // position: the second start gives ".bak2" and the sixth ".bak6".
            const std::string name =
                "settings/jump_dir.xml.bak" + (copies.empty() ? std::string() : std::to_string(copies.size() + 1));
            copies.emplace_back(name, damaged);

            const std::size_t boxesBefore = ui.Boxes().size();
            ZQAppServices* services = ZQAppServices::GetInstance();
            ASSERT_NE(services, nullptr);
            services->ShowStartNotices();
            ASSERT_EQ(ui.Boxes().size(), boxesBefore + 1);
            // Turns the tree-relative name into program form, e.g. "settings/jump_dir.xml.bak2"
            // becomes "T:\settings\jump_dir.xml.bak2".
            const std::string named = "T:\\" + name.substr(0, name.find('/')) + "\\" + name.substr(name.find('/') + 1);
            EXPECT_NE(ui.Boxes().back().text.find(named + " として残し"), std::string::npos) << ui.Boxes().back().text;
            services->GetJumpDir().WriteItem(0, "new", "T:\\n");
            ASSERT_TRUE(ZQAppServices::Shutdown());
            // Needed before the next round's `GetInstance` can make a fresh instance.
            ZQAppServices::AllowNewInstance();

            // Every earlier copy still holds its own damage, so no start overwrote another start's
            // copy.
            for (const auto& [copy, holds] : copies)
                EXPECT_EQ(tree.Read(copy), holds) << copy;
        }
    }
}

TEST_F(ZQAppServicesTest, ExecutionHistoryCommandRunsTheChosenLine)
{
    ZQLaunchLog launches;
    // `Install` returns the hook it replaces; that hook is put back after the launches are
    // checked.
    ZQFileOperatorServices* previous = FileOperatorServicesHook().Install(&launches);
    bool answer = false;
    const auto choose = [&](ZQHistoryExec& history, std::string& command, std::string& directory) {
        if (!answer)
            return false;
        EXPECT_TRUE(history.ReadItem(0, command, directory));
        return true;
    };
    ZQAppServices* services = ZQAppServices::GetInstance();
    services->AddExecHistory("make -j4 all", "T:\\src");

    // Cancelling launches nothing and leaves the single entry.
    EXPECT_FALSE(services->ShowExecHistory(choose)) << "cancelled";
    EXPECT_EQ(services->GetHistoryExec().GetItemCount(), 1);
    EXPECT_TRUE(launches.launched.empty());

    answer = true;
    EXPECT_TRUE(services->ShowExecHistory(choose));
    EXPECT_EQ(services->GetHistoryExec().GetItemCount(), 2) << "the chosen line goes first again";
    // Here the command is split at its first space into program "make" and arguments "-j4 all",
    // and it runs in the stored folder.
    EXPECT_EQ(launches.launched, std::vector<std::string>{"make|-j4 all|T:\\src"});
    FileOperatorServicesHook().Install(previous);

    ASSERT_TRUE(ZQAppServices::Shutdown());
    ZQAppServices::AllowNewInstance();
    services = ZQAppServices::GetInstance();
    std::string command;
    std::string directory;
    // The history was saved at shut-down and read back by the new instance.
    ASSERT_TRUE(services->GetHistoryExec().ReadItem(0, command, directory)) << "remembered across a restart";
    EXPECT_EQ(command, "make -j4 all");
}

TEST_F(ZQAppServicesTest, DestinationsAndTheFactorysView)
{
    ZQAppFactoryServices factoryServices;
    // With no instance yet, the factory view hands out its own history object. The same pointer is
    // expected again after shut-down.
    ZQHistoryDir* spare = factoryServices.GetHistoryDir();
    ZQAppServices* services = ZQAppServices::GetInstance();
    EXPECT_EQ(factoryServices.GetHistoryDir(), &services->GetHistoryDir());
    // The recorded destination becomes item 0 of the directory history.
    EXPECT_TRUE(services->RecordDestination(ZQPath("T:\\dest")));
    EXPECT_EQ(services->GetHistoryDir().GetStream().ItemAt(0)->directory.GetText(), "T:\\dest");
    EXPECT_FALSE(factoryServices.AnyCommandBusy());
    // No add-in notifier was started here, so the change is reported as not passed on.
    EXPECT_FALSE(factoryServices.NotifyDirectoryChanged(0, "T:\\"));
    ASSERT_TRUE(ZQAppServices::Shutdown());
    EXPECT_EQ(factoryServices.GetHistoryDir(), spare) << "gone with the services";
}

// A start that touches no archive loads no library: a library that arrives
// after the wrappers are made is the one the first use loads, and asking
// whether the wrappers exist loads none.
TEST_F(ZQAppServicesTest, ArchiverLibrariesAreLoadedWhenFirstAskedFor)
{
    // The option is global and is restored at the end of the test.
    const int oldMode = ZQOptions::ArchiverDllMode;
    ZQOptions::ArchiverDllMode = ZQOptions::kDllModeAuto;
    ZQTempTree folder;
    ZQAppServices* services = ZQAppServices::GetInstance();
    // The wrappers are made over an empty folder. They exist, but no library is loaded yet.
    services->CreateArchiverDlls(plat::FromHost(folder.Root()));
    EXPECT_TRUE(services->HasArchivers());
    // A library copied after the wrappers are made is found by the first use that asks for it.
    std::filesystem::copy_file(std::string(ZQY_FAKE_ARCHIVERS) + "/full/UNZIP32.so", folder.Host("UNZIP32.so"));
    EXPECT_TRUE(services->GetArchiver(ZQArchiverSet::kUnzip32)->IsUsable());
    std::filesystem::copy_file(std::string(ZQY_FAKE_ARCHIVERS) + "/full/TAR32.so", folder.Host("TAR32.so"));
    EXPECT_TRUE(ZQAppServices::GetArchivers()->IsUsable(ZQArchiverSet::kTar32));
    // This library was absent when first asked for, and it stays unusable.
    EXPECT_FALSE(services->GetArchiver(ZQArchiverSet::kUnlha32)->IsUsable()) << "not there when first asked for";
    services->DestroyArchiverDlls();
    ZQOptions::ArchiverDllMode = oldMode;
}

TEST_F(ZQAppServicesTest, ArchiverWrappersFollowTheOptionAndTheArchiverCheckReadsThem)
{
    const int oldMode = ZQOptions::ArchiverDllMode;
    const plat::DWORD oldLibraries = ZQOptions::ArchiverDllLibs;
    const ZQPath fakes = plat::FromHost(std::string(ZQY_FAKE_ARCHIVERS) + "/full");
    const char* const names[] = {"UNLHA32.DLL", "UNZIP32.DLL", "TAR32.DLL", "CAB32.DLL",
                                 "UNRAR32.DLL", "ISH32.DLL",   "UNARJ32J.DLL"};
    struct Case {
        int mode;
        plat::DWORD libraries;
        std::vector<bool> loaded;
    };
    // Mode None loads nothing even with every library bit set. Auto loads every library regardless
    // of the bits, here 0. Each loads only the flagged libraries, e.g. only UNZIP32.DLL for the
    // Unzip32 bit.
    const Case cases[] = {
        {ZQOptions::kDllModeNone, ZQOptions::kDllAllLibs, {false, false, false, false, false, false, false}},
        {ZQOptions::kDllModeAuto, 0, {true, true, true, true, true, true, true}},
        {ZQOptions::kDllModeEach, ZQOptions::kDllUnzip32, {false, true, false, false, false, false, false}},
        {ZQOptions::kDllModeEach, ZQOptions::kDllUnlha32 | ZQOptions::kDllUnarj32j,
         {true, false, false, false, false, false, true}},
    };
    ZQAppServices* services = ZQAppServices::GetInstance();
    ZQAppArchiverCheck check;
    // Before `CreateArchiverDlls` there are no wrappers, and the check reports nothing loaded.
    EXPECT_EQ(services->GetArchiver(ZQArchiverSet::kUnlha32), nullptr) << "none before they are made (/NODLL)";
    EXPECT_FALSE(check.IsLoaded(ZQArchiverCheck::kUnlha32));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " libraries " << c.libraries);
        ZQOptions::ArchiverDllMode = c.mode;
        ZQOptions::ArchiverDllLibs = c.libraries;
        services->CreateArchiverDlls(fakes);
        // Indexes 0 to `kCount` - 1 follow the order of `names`.
        for (int index = 0; index < ZQArchiverSet::kCount; ++index) {
            const ZQArchiver* wrapper = services->GetArchiver(index);
            ASSERT_NE(wrapper, nullptr) << "every wrapper exists, loaded or not";
            EXPECT_EQ(wrapper->GetDllName(), names[index]);
            EXPECT_EQ(wrapper->IsUsable(), c.loaded[index]) << names[index];
        }
        // The check object reads the services' current wrappers, so its answers change with each
        // case.
        EXPECT_EQ(check.IsLoaded(ZQArchiverCheck::kUnlha32), c.loaded[0]);
        EXPECT_EQ(check.IsLoaded(ZQArchiverCheck::kUnzip32), c.loaded[1]);
        EXPECT_EQ(check.IsLoaded(ZQArchiverCheck::kTar32), c.loaded[2]);
        EXPECT_EQ(check.IsLoaded(ZQArchiverCheck::kCab32), c.loaded[3]);
        // The fake library takes a file whose name holds "yes".
        EXPECT_EQ(check.IsSelfExtractingLzh(ZQPath("T:\\yes.exe")), c.loaded[0]);
        EXPECT_FALSE(check.IsSelfExtractingLzh(ZQPath("T:\\no.exe")));
    }

    // A thread that took the wrappers keeps them through their deletion.
    std::shared_ptr<ZQArchiverSet> held = ZQAppServices::GetArchivers();
    services->DestroyArchiverDlls();
    EXPECT_EQ(services->GetArchiver(ZQArchiverSet::kUnlha32), nullptr);
    EXPECT_FALSE(check.IsLoaded(ZQArchiverCheck::kUnlha32));
    EXPECT_TRUE(held->CheckArchive(ZQArchiverSet::kUnlha32, "T:\\yes.exe"));
    held.reset();

    // Shut-down lets go of wrappers still there.
    services->CreateArchiverDlls(fakes);
    ASSERT_TRUE(ZQAppServices::Shutdown());
    EXPECT_EQ(ZQAppServices::GetArchivers(), nullptr);
    // After shut-down no wrapper set remains, and the check sees no library loaded.
    EXPECT_FALSE(check.IsLoaded(ZQArchiverCheck::kUnlha32));
    ZQOptions::ArchiverDllMode = oldMode;
    ZQOptions::ArchiverDllLibs = oldLibraries;
}

TEST_F(ZQAppServicesTest, TheAddinsHearIdleTimeAfterInputFolderChangesAndTheExitAtShutdown)
{
    ZQAppServices* services = ZQAppServices::GetInstance();
    ASSERT_NE(services, nullptr);
    auto events = std::make_shared<ZQRecordingAddinEvents>();
    // Add-in events go to the recorder, which collects them for the check at the end.
    services->StartAddinNotifier(events);
    ASSERT_NE(services->GetAddinNotifier(), nullptr);

    // Idle time counts once after input, and not without it.
    services->OnIdle();
    services->SetInputHappened();
    services->OnIdle();
    services->OnIdle();
    // Folder changes reach the add-ins unless a pane's tabs are being restored.
    ZQAppFactoryServices factoryServices;
    // As expected below, the call made after `SuppressDirectoryNotify(false)` returns false and
    // sends nothing. After `SuppressDirectoryNotify(true)` the call returns true and sends "dir 1
    // T:\other".
    factoryServices.SuppressDirectoryNotify(false);
    EXPECT_FALSE(factoryServices.NotifyDirectoryChanged(0, "T:\\settings"));
    factoryServices.SuppressDirectoryNotify(true);
    EXPECT_TRUE(factoryServices.NotifyDirectoryChanged(1, "T:\\other"));
    // Waits for both events before shutting down, so the order checked below does not depend on
    // timing.
    ASSERT_TRUE(events->WaitFor(2));

    // The exit is raised before the notifier stops; then nobody listens.
    ZQAppServices::Shutdown();
    // "exit" comes last, raised during shut-down before the notifier stops.
    EXPECT_EQ(events->Taken(), (std::vector<std::string>{"idle", "dir 1 T:\\other", "exit"}));
    // After shut-down no notifier remains, so the change is not passed on.
    EXPECT_FALSE(factoryServices.NotifyDirectoryChanged(1, "T:\\other"));
}
