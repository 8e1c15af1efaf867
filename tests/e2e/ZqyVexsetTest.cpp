// The configuration program with the file manager, as a user meets them:
// zqy's settings commands open vexset's dialogs over a session bus of the
// test's own, which starts vexset as registered; a key bound there works in
// zqy at once, and a setting changed there changes what zqy shows next.
// Started by hand, vexset shows its launcher.

#include "tests/e2e/ZQE2ETest.h"
#include "tests/e2e/ZQPrivateBus.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

/// What the window manager reads on the session's display: which window a
/// top-level window is transient for.
class WindowHints {
public:
    explicit WindowHints(const std::string& display) : m_display(XOpenDisplay(display.c_str()), XCloseDisplay) {}
    bool IsOpen() const { return m_display != nullptr; }

    /// The shown top-level window titled `title`; 0 when none.
    Window Find(const std::string& title) const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(m_display.get(), DefaultRootWindow(m_display.get()), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display.get(), children[i], &attributes) && attributes.map_state == IsViewable &&
                Title(children[i]) == title)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }
    /// The window `window` is transient for; 0 when none.
    Window TransientFor(Window window) const
    {
        Window owner = 0;
        return XGetTransientForHint(m_display.get(), window, &owner) ? owner : 0;
    }

private:
    std::string Title(Window window) const
    {
        const Atom name = XInternAtom(m_display.get(), "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_display.get(), "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display.get(), window, name, 0, 4096, False, utf8, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            title.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
        }
        return title;
    }

    std::unique_ptr<Display, int (*)(Display*)> m_display;
};

class ZqyVexsetTest : public ZQE2ETest {
protected:
    /// Registers vexset with the bus as its installation does, and lets the
    /// bus start it on the session's display.
    static bool Register(ZQE2ESession& s) { return s.Run({VEXSET_PROGRAM, "-RegServer"}) && ZQPrivateBus::Share(s); }

    /// Opens the item of zqy's settings menu that `keys` reach once the
    /// menu shows, and waits for vexset's dialog `title`.
    static bool OpenSettings(ZQE2ESession& s, const std::vector<std::string>& keys, const std::string& title)
    {
        s.Key("alt+g");
        if (!s.WaitForPopup())
            return false;
        for (const std::string& key : keys)
            s.Key(key);
        return s.WaitForWindow(title);
    }
    /// Opens the copy destination's dialog with Shift+C on the cursor
    /// item, pictures it and cancels it.
    static ZQE2EImage CopyDestinationDialog(ZQE2ESession& s)
    {
        s.Key("shift+c");
        if (!s.WaitForWindow(kCopyDestination))
            return {};
        const ZQE2EImage dialog = s.ShotOf(kCopyDestination);
        s.Key("Escape");
        s.WaitForNoWindow(kCopyDestination);
        return dialog;
    }

    /// In the open key-binding dialog binds plain Q, which runs nothing by
    /// default, to "V:" and presses OK; true once the key file says so. In
    /// the command tree, from the first group: each group closed (Left)
    /// and passed (Down) six times over reaches "ドライブ移動"; Right opens
    /// it, V finds "V:" in it, Space binds it, Return is OK.
    static bool BindQToDriveV(ZQE2ESession& s)
    {
        s.Type("q");
        if (!s.WaitUntilStill("キー割り当て"))
            return false;
        s.Key("Tab");
        s.Key("Home");
        for (int group = 0; group < 6; ++group) {
            s.Key("Left");
            s.Key("Down");
        }
        s.Key("Right");
        s.Type("V");
        s.Key("space");
        if (!s.WaitUntilStill("キー割り当て"))
            return false;
        s.Key("Return");
        if (!s.WaitForNoWindow("キー割り当て"))
            return false;
        // Plain Q (flags 1, padding 0, key 0x51) runs "V:" (32997).
        return s.ReadFile(s.Home() + "/Documents/zqy/zQ_def.key").find(std::string("\x01\x00\x51\x00\xE5\x80", 6)) !=
               std::string::npos;
    }

    static constexpr char kCopyDestination[] = "コピー先選択";
};

TEST_F(ZqyVexsetTest, AKeyBoundInVexsetWorksInZqyAtOnce)
{
    ZQE2ESession s({"left/a.txt", "drive-v/"});
    s.AddDrive('V', s.Host("drive-v"));
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(Register(s));

    // Settings, then "キーボードの設定(&K)".
    ASSERT_TRUE(OpenSettings(s, {"k"}, "キー割り当て"));
    ASSERT_TRUE(BindQToDriveV(s));

    s.Key("q");
    EXPECT_TRUE(s.WaitForTitle("V:\\ - zq/y"));
}

// zqy waits for the dialog; the dialog is transient for zqy's main window,
// so a window manager keeps it above zqy and brings it up when zqy is
// clicked.
TEST_F(ZqyVexsetTest, ASettingsDialogIsTransientForZqysMainWindow)
{
    ZQE2ESession s({"left/a.txt"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(Register(s));
    const std::optional<std::string> display = s.Output({"sh", "-c", "printf %s \"$DISPLAY\""});
    ASSERT_TRUE(display.has_value());
    const WindowHints hints(*display);
    ASSERT_TRUE(hints.IsOpen());
    const Window zqy = hints.Find(s.Title());
    ASSERT_NE(zqy, 0u);

    // Settings, then "標準テキストエディタ設定(&E)".
    ASSERT_TRUE(OpenSettings(s, {"e"}, "標準テキストエディタの設定"));
    const Window dialog = hints.Find("標準テキストエディタの設定");
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(hints.TransientFor(dialog), zqy);
    s.Key("Escape");
    EXPECT_TRUE(s.WaitForNoWindow("標準テキストエディタの設定"));
}

// Two desktop sessions of one user, on two displays, share one session
// bus. The second display's zqy runs without automation and says which
// display's zqy serves scripts; its settings open vexset's dialog on its
// own display, above its own window, and it takes input again once the
// dialog is closed there. The first display sees none of it.
TEST_F(ZqyVexsetTest, OnASecondDisplaySharingTheBusTheSettingsOpenThere)
{
    ZQE2ESession first({"left/a.txt"});
    ZQPrivateBus bus(first);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(first.Start({"/D1=" + first.Host("left")}));
    // The bus starts vexset on the first display.
    ASSERT_TRUE(Register(first));
    const std::optional<std::string> firstDisplay = first.Output({"sh", "-c", "printf %s \"$DISPLAY\""});
    ASSERT_TRUE(firstDisplay.has_value());

    // The same user: home, settings and bus are the first session's.
    ZQE2ESession second({"right/b.txt"});
    second.SetEnvironment("HOME", first.Home());
    second.SetEnvironment("XDG_CONFIG_HOME", first.Home() + "/.config");
    second.SetEnvironment("XDG_DATA_HOME", first.Home() + "/.local/share");
    second.SetEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + first.Home() + "/bus");
    const std::string errors = second.Home() + "/errors.txt";
    second.KeepErrors(errors);
    ASSERT_TRUE(second.Start({"/D1=" + second.Host("right")}));
    EXPECT_TRUE(second.WaitFor(
        [&] { return ZQE2ESession::ReadFile(errors).find("ディスプレイ " + *firstDisplay + " のzq/y") != std::string::npos; },
        "which zqy serves scripts, told"))
        << ZQE2ESession::ReadFile(errors);

    const std::optional<std::string> secondDisplay = second.Output({"sh", "-c", "printf %s \"$DISPLAY\""});
    ASSERT_TRUE(secondDisplay.has_value());
    ASSERT_NE(*secondDisplay, *firstDisplay);
    const WindowHints hints(*secondDisplay);
    ASSERT_TRUE(hints.IsOpen());
    const Window zqy = hints.Find(second.Title());
    ASSERT_NE(zqy, 0u);

    // Settings, then "標準テキストエディタ設定(&E)".
    constexpr char kEditor[] = "標準テキストエディタの設定";
    ASSERT_TRUE(OpenSettings(second, {"e"}, kEditor));
    const Window dialog = hints.Find(kEditor);
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(hints.TransientFor(dialog), zqy);
    EXPECT_EQ(first.TitleStartingWith(kEditor), "");
    second.Key("Escape");
    ASSERT_TRUE(second.WaitForNoWindow(kEditor));
    // zqy there takes the keys again: its settings menu opens.
    second.Key("alt+g");
    EXPECT_TRUE(second.WaitForPopup());
    second.Key("Escape");
    EXPECT_TRUE(second.WaitForNoPopup());
    EXPECT_TRUE(second.Quit());
    EXPECT_TRUE(first.Quit());
}

// Within its idle time the server the bus started holds the instance lock:
// a start by hand then still shows a launcher.
TEST_F(ZqyVexsetTest, StartedByHandBesideTheServerItShowsItsLauncher)
{
    ZQE2ESession s({"left/a.txt"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(Register(s));
    ASSERT_TRUE(OpenSettings(s, {"e"}, "標準テキストエディタの設定"));
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("標準テキストエディタの設定"));

    ASSERT_TRUE(s.Run({"sh", "-c", "\"$0\" &", VEXSET_PROGRAM}));
    ASSERT_TRUE(s.WaitForWindow("zq/y 設定"));
    s.Key("Escape");
    EXPECT_TRUE(s.WaitForNoWindow("zq/y 設定"));
}

TEST_F(ZqyVexsetTest, StartedByHandItShowsItsLauncher)
{
    ZQE2ESession s({"left/a.txt"});
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    // The shell leaves vexset running on the session's display.
    ASSERT_TRUE(s.Run({"sh", "-c", "\"$0\" &", VEXSET_PROGRAM}));
    ASSERT_TRUE(s.WaitForWindow("zq/y 設定"));
    s.Key("Escape");
    EXPECT_TRUE(s.WaitForNoWindow("zq/y 設定"));
}

// vexset started by hand while zqy runs, without zqy asking: a setting it
// saves stays saved when zqy ends, and a key it binds works in zqy at once.
TEST_F(ZqyVexsetTest, WhatVexsetStartedByHandSavesZqyTakesInAndNeverUndoes)
{
    ZQE2ESession s({"left/a.txt", "drive-v/"});
    s.AddDrive('V', s.Host("drive-v"));
    const std::string store = s.SettingsStore();
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(s.Quit());
    ASSERT_NE(s.ReadFile(store).find("\"Forbid2ndInst\"=dword:00000001"), std::string::npos);
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(s.Run({"sh", "-c", "\"$0\" &", VEXSET_PROGRAM}));
    ASSERT_TRUE(s.WaitForWindow("zq/y 設定"));

    // The launcher's fifth button, "その他の設定"; in its dialog the first
    // check box, "２重起動を禁止する", has the focus.
    for (int button = 0; button < 4; ++button)
        s.Key("Tab");
    s.Key("space");
    ASSERT_TRUE(s.WaitForWindow("その他の設定 zq/y"));
    s.Key("space");
    ASSERT_TRUE(s.WaitUntilStill("その他の設定 zq/y"));
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("その他の設定 zq/y"));
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile(store).find("\"Forbid2ndInst\"=dword:00000000") != std::string::npos; },
                          "Forbid2ndInst off in the store"));

    // Back on the launcher, two buttons up: "キー割り当て". Plain Q gets
    // "V:" as in the scenario through zqy's menu.
    s.Key("shift+Tab");
    s.Key("shift+Tab");
    s.Key("space");
    ASSERT_TRUE(s.WaitForWindow("キー割り当て"));
    ASSERT_TRUE(BindQToDriveV(s));
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("zq/y 設定"));

    // zqy reads the key file again as soon as its watch has seen it
    // written: Q, pressed until then, does nothing, and then leads to V:.
    EXPECT_TRUE(s.WaitFor(
        [&] {
            s.Key("q");
            return s.WaitUntilStill(s.Title()) && s.Title() == "V:\\ - zq/y";
        },
        "Q bound in vexset, at work in zqy"));
    ASSERT_TRUE(s.Quit());
    EXPECT_NE(s.ReadFile(store).find("\"Forbid2ndInst\"=dword:00000000"), std::string::npos)
        << "zqy's end keeps what vexset saved:\n" << s.ReadFile(store);
}

TEST_F(ZqyVexsetTest, TheOtherSettingsChooseTheDirectoryDialog)
{
    ZQE2ESession s({"left/a.txt"});
    ZQPrivateBus bus(s);
    ASSERT_TRUE(bus.WaitUntilListening());
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("left")}));
    ASSERT_TRUE(Register(s));
    // The cursor from ".." to a.txt, the file to copy.
    s.Key("Down");
    const ZQE2EImage tree = CopyDestinationDialog(s);
    ASSERT_FALSE(tree.IsEmpty());

    // Settings, then its last item "その他の設定...". Past the eleven
    // check boxes the focus is on the directory choice's "ツリー"; Down
    // chooses "直接入力+ヒストリ", Return is OK.
    ASSERT_TRUE(OpenSettings(s, {"Up", "Return"}, "その他の設定 zq/y"));
    for (int check = 0; check < 11; ++check)
        s.Key("Tab");
    s.Key("Down");
    ASSERT_TRUE(s.WaitUntilStill("その他の設定 zq/y"));
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow("その他の設定 zq/y"));
    // The store is written once the dialog has gone.
    EXPECT_TRUE(s.WaitFor(
        [&] { return s.ReadFile(s.SettingsStore()).find("\"SelectDir\"=dword:00000001") != std::string::npos; },
        "SelectDir in the store"));

    const ZQE2EImage input = CopyDestinationDialog(s);
    ASSERT_FALSE(input.IsEmpty());
    EXPECT_NE(input.width * 10000 + input.height, tree.width * 10000 + tree.height)
        << "the other dialog, of another size, asks for the destination";
}

}  // namespace
