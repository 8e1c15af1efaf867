#pragma once
// Runs the built zqy in a real window and drives it as a user does. Each
// session starts its own X server (Xvfb, on a display number it picks
// itself), gives the program a private home (the shipped key file is
// copied into it on the first start, as for a new user) and a work folder
// the test fills, and talks to the program only as a user can: key events
// through the XTest extension, the windows' titles, pictures of the screen
// and the files on disk.
//
// Every wait is on a condition with a deadline; nothing sleeps for a fixed
// time. A failed wait saves a picture of the screen into the artifacts
// folder and answers false, so the test can stop with what it saw. A key
// goes out only once a shown window has the keyboard, and the steps that
// open or close a window wait until the keyboard has settled.
//
// A scenario reads like what a user does:
//
//     ZQE2ESession s({"left/a.txt", "left/sub/", "right/"});
//     ASSERT_TRUE(s.Start({"/D2=" + s.Host("right")}));
//     s.Key("alt+1");
//     s.Type(s.Host("left"));
//     s.Key("Return");
//     ASSERT_TRUE(s.WaitForTitle("W:\\left - zq/y"));

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A picture of part of the screen, 0x00RRGGBB per pixel.
struct ZQE2EImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool operator==(const ZQE2EImage&) const = default;
    bool IsEmpty() const { return pixels.empty(); }
    /// The part of the picture inside the rectangle (clipped to it).
    ZQE2EImage Crop(int x, int y, int w, int h) const;
    /// True when no pixel differs from the first one.
    bool IsUniform() const;
    /// How many pixels are of `color`.
    int Count(std::uint32_t color) const;
    bool SavePng(const std::string& path) const;
};

class ZQE2ESession {
public:
    /// How long any single wait may take before it counts as failed.
    static constexpr std::chrono::seconds kDeadline{20};
    /// The drive letter the work folder is shown under.
    static constexpr char kWorkDrive = 'W';

    /// A work folder holding `entries` (relative paths; a trailing "/"
    /// makes a folder, a file holds its own name as text) and a private
    /// home. Nothing runs yet.
    explicit ZQE2ESession(const std::vector<std::string>& entries);
    /// Ends the program and the X server, whatever state they are in.
    ~ZQE2ESession();
    ZQE2ESession(const ZQE2ESession&) = delete;
    ZQE2ESession& operator=(const ZQE2ESession&) = delete;

    /// An environment variable for the program (and the programs Run
    /// starts), replacing the session's own value; before Start.
    void SetEnvironment(const std::string& name, const std::string& value);
    /// Starts the X server, then zqy with `arguments`, and waits until its
    /// main window shows and has the keyboard. False (with the reason in
    /// the test's output) when either does not come up. Once the program
    /// has ended, Start runs it again on the same server with the same home
    /// and work folder, as a user starts it again; false while it runs.
    bool Start(const std::vector<std::string>& arguments = {});
    /// Starts with both panes on the work folder's `folder` and makes one
    /// of them active, so the title names the folder.
    bool StartInBothPanes(const std::string& folder);
    /// False when there is no Xvfb to run: the test should skip.
    static bool CanRun();
    /// The program's standard error goes to the end of the file at host
    /// path `path` from the next Start on.
    void KeepErrors(const std::string& path) { m_errorFile = path; }
    /// Maps one more drive letter for the program, to a host folder the
    /// test made, optionally followed by ":NAME" to declare its file
    /// system ("/dev/shm/x:FAT32"). Call before Start.
    void AddDrive(char letter, const std::string& hostFolder);

    // Places.

    /// The host path of an entry of the work folder ("" for the folder).
    std::string Host(const std::string& relative = {}) const;
    /// The host path of the private home.
    const std::string& Home() const { return m_home; }
    bool Exists(const std::string& relative) const;
    /// Puts `folder` first on the program's PATH (before Start), so that
    /// small programs the test writes stand in for the desktop's.
    void PrependPath(const std::string& folder) { m_pathFront = folder; }
    /// The test gives no window the keyboard, as no window manager runs:
    /// the program must take it itself, at start and when a dialog closes.
    /// Before Start.
    void LeaveKeyboardToProgram() { m_keyboardLeft = true; }
    /// Files of the home's trash whose names start with `name`.
    int TrashedCount(const std::string& name) const;
    /// "W:\one\two - zq/y": the main window's title while the active pane
    /// shows the work folder's "one/two".
    static std::string PaneTitle(std::string relative);
    /// The host path of the settings store (the registry file) in the home.
    std::string SettingsStore() const;
    /// Stores settings before the first start: `keys` in the registry
    /// file's text, after its header.
    void WriteSettings(const std::string& keys) const;
    /// Files with the extension `extension` open with the built-in viewer
    /// on Enter, end without Shift and edit with the editor.
    void UseTheStandardViewerFor(const std::string& extension) const;
    /// "zqedit" in the home's "bin", put first on the program's PATH, as the
    /// standard text editor: a shell script running `body` with the edited
    /// file as $1, then noting that file in the home's "edited.log".
    /// Before Start.
    void UseEditor(const std::string& body);
    /// What the file at the host path `path` holds; "" when it cannot be read.
    static std::string ReadFile(const std::string& path);
    /// The size of the file the running program is writing into the host
    /// folder `folder` without a name yet (what /proc shows of its open
    /// files); -1 when there is none.
    long long UnnamedFileSize(const std::string& folder) const;

    // Input: key names as X names them ("Down", "Return", "BackSpace",
    // "space", "Tab", "Delete", "F2", "t", "1"), after modifiers joined by
    // "+" ("ctrl+t", "shift+Delete", "alt+1").

    void Key(const std::string& combination);
    /// Types printable ASCII text, one key at a time.
    void Type(const std::string& text);
    /// Presses (`down`) or lets go of one key by its name ("Shift_L"),
    /// wherever the keyboard is, as a hand that holds Shift.
    void HoldKey(const std::string& name, bool down);

    /// Types `hostPath` into the first pane's path box (Alt+1) and waits
    /// until the main window's title is `title`.
    bool OpenInFirstPane(const std::string& hostPath, const std::string& title);
    /// Clicks the left mouse button at (`x`, `y`) inside the window titled
    /// `title`; false when there is no such window.
    bool Click(const std::string& title, int x, int y);
    /// A click of the mouse `button` (1 left, 3 right) at x, y of the main
    /// window; the pointer stays there.
    void Click(int x, int y, int button);

    // Other programs on the session's display, with its environment.

    /// Runs `argv` to its end with its output thrown away; true when it
    /// ended with status 0 within the deadline. A program that leaves a
    /// child behind (xclip keeping the selection) is not waited for.
    bool Run(const std::vector<std::string>& argv);
    /// Runs `argv` to its end and answers what it wrote; nullopt when it
    /// failed or did not end within the deadline.
    std::optional<std::string> Output(const std::vector<std::string>& argv);

    // What shows.

    /// The main window's title; "" when it is not there.
    std::string Title() const;
    bool WaitForTitle(const std::string& title);
    /// Waits until a top-level window titled `title` shows (a dialog, a
    /// message box), has the keyboard and has drawn itself.
    bool WaitForWindow(const std::string& title);
    /// Waits until the window titled `title` holds still: what a key or a
    /// click started in it has been drawn.
    bool WaitUntilStill(const std::string& title);
    /// The title of a top-level window whose title starts with `prefix`
    /// (one that tells its state in its title); "" when none shows.
    std::string TitleStartingWith(const std::string& prefix) const;
    /// Waits until a top-level window's title starts with `prefix` and
    /// answers that title; "" (the screen saved as `what`) when none does.
    std::string WaitForTitleStartingWith(const std::string& prefix, const std::string& what);
    /// Waits until no top-level window titled `title` shows and the
    /// keyboard has gone to a window that does (see WaitForKeyboard).
    bool WaitForNoWindow(const std::string& title);
    /// Waits until a shown window has the keyboard. Unless the keyboard is
    /// left to the program, the session gives it to the window on top when
    /// none has it, as a window manager does when a window closes. True
    /// at once when no window shows.
    bool WaitForKeyboard(const std::string& what);
    /// Waits until a pop-up menu shows, or until none does.
    bool WaitForPopup();
    bool WaitForNoPopup();
    /// Waits until a menu has opened one of its items' menus: two pop-ups
    /// show, the second drawn.
    bool WaitForSubmenu();
    /// The main window as it shows now.
    ZQE2EImage Shot() const;
    /// The main window without its lower band, whose clock moves by itself.
    static ZQE2EImage AboveBottom(const ZQE2EImage& window);
    /// The whole screen, dialogs included.
    ZQE2EImage Root() const;
    /// The top-level window titled `title`; empty when none shows.
    ZQE2EImage ShotOf(const std::string& title) const;
    /// Waits until `condition` holds; on failure the screen is saved as
    /// `what` and the reason printed.
    bool WaitFor(const std::function<bool()>& condition, const std::string& what);
    /// Saves a picture into the artifacts folder as `name`.png.
    void Save(const ZQE2EImage& image, const std::string& name) const;
    /// Waits for the viewer on `file` and answers its title, which tells
    /// the cursor line and the decoding ("a.txt -     1/  121  decode as
    /// SJIS/AutoDetect"); "" when it does not show.
    std::string WaitForViewer(const std::string& file);
    /// Waits until the viewer on `file` has closed.
    bool WaitForViewerClosed(const std::string& file);

    /// Quits with Ctrl+Q, answering the question; true once the program
    /// ended with status 0. A command still winding down shows the command
    /// list instead, which is closed and quitting tried again.
    bool Quit();

    /// The program's exit status once it ended within the deadline.
    std::optional<int> WaitForExit();
    /// The running program's process id, for what `kill` and /proc show.
    int ProgramId() const { return m_program; }

private:
    bool StartServer();
    bool StartProgram(const std::vector<std::string>& arguments);
    ZQE2EImage Picture(unsigned long window) const;
    bool WaitUntilDrawn(unsigned long window, const std::string& what);
    /// Waits for a top-level window whose title `matches`, gives it the
    /// keyboard and waits until it has drawn itself; 0 when none comes up.
    unsigned long WaitForWindowWhere(const std::function<bool(const std::string&)>& matches, const std::string& what);
    /// Gives `window` the keyboard (unless that is left to the program)
    /// and waits until it has it.
    bool TakeKeyboard(unsigned long window, const std::string& what);
    std::vector<unsigned long> TopLevelWindows() const;
    /// The child of the root that holds `window`; 0 for none.
    unsigned long TopLevelOf(unsigned long window) const;
    /// The shown top-level window that has the keyboard; 0 for none.
    unsigned long KeyboardWindow() const;
    bool HasKeyboard(unsigned long window) const;
    /// The shown top-level window on top of the others, pop-ups aside.
    unsigned long TopWindow() const;
    /// The program's window inside `window` (a window manager's frame
    /// around it), or `window` itself.
    unsigned long ClientOf(unsigned long window) const;
    std::string WindowTitle(unsigned long window) const;
    unsigned long FindWindow(const std::function<bool(const std::string&)>& matches) const;
    void FocusWindow(unsigned long window);
    void PressKey(unsigned int keycode, bool down);
    void SendKey(unsigned long symbol, const std::vector<std::string>& modifiers);
    /// The keycode of a key symbol, and whether Shift types it.
    bool KeyOf(unsigned long symbol, unsigned int& keycode, bool& shifted) const;
    bool ProgramEnded();
    unsigned long FindPopup() const;
    /// The pop-up menus showing, from the bottom of the stack up.
    std::vector<unsigned long> Popups() const;
    /// Starts `argv` with the program's environment; its pid, 0 on failure.
    int SpawnOnDisplay(const std::vector<std::string>& argv, int outputFd);
    std::vector<std::string> Environment() const;

    std::string m_root;
    std::string m_home;
    std::string m_work;
    std::string m_artifacts;
    std::string m_displayName;
    std::string m_extraDrives;
    std::string m_pathFront;
    std::string m_errorFile;
    int m_server = 0;
    int m_program = 0;
    std::optional<int> m_status;
    std::vector<std::pair<std::string, std::string>> m_extraEnvironment;
    void* m_display = nullptr;
    unsigned long m_mainWindow = 0;
    bool m_keyboardLeft = false;
};
