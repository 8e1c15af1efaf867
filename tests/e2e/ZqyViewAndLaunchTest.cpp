// Reading and launching in a real window, with the shipped key file.
// The built-in viewer: a Shift_JIS and an EUC-JP file show the same
// Japanese text, a search finds a word on a later page, the decoding is
// switched by its key, and Esc goes back to the file view. Launching:
// programs registered for extensions start on Enter and Shift+Enter, the
// desktop's association opens a file, a registered application runs once
// for each marked file, and a typed command line runs. The programs are small sh scripts the test
// writes into a folder put first on the program's PATH; even the desktop's
// opener is one of them, so nothing of the real desktop starts.

#include "tests/e2e/ZQE2ETest.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ZqyViewAndLaunchTest : public ZQE2ETest {
protected:
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

/// `utf8` in the encoding `code` as iconv names it.
std::string Encode(const std::string& utf8, const char* code)
{
    iconv_t converter = iconv_open(code, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = utf8;
    std::string out(in.size() * 2, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    const bool converted = iconv(converter, &from, &left, &to, &room) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!converted)
        return {};
    out.resize(out.size() - room);
    return out;
}

/// A text of 120 Japanese lines with "TARGET" alone on line 100, far below
/// the first page.
std::string JapaneseText()
{
    std::string text;
    for (int line = 1; line <= 120; ++line) {
        if (line == 100)
            text += "TARGET ここで見つかります。\n";
        else
            text += std::to_string(line) + "行目：漢字とひらがな、カタカナの日本語テキストを表示します。\n";
    }
    return text;
}

TEST_F(ZqyViewAndLaunchTest, BuiltInViewerShowsShiftJisAndEucJpSearchesAndSwitchesDecoding)
{
    ZQE2ESession s({"docs/"});
    const std::string text = JapaneseText();
    const std::string sjis = Encode(text, "SHIFT_JIS");
    const std::string euc = Encode(text, "EUC-JP");
    ASSERT_FALSE(sjis.empty());
    ASSERT_FALSE(euc.empty());
    ASSERT_NE(sjis, euc);
    std::ofstream(s.Host("docs/euc.txt"), std::ios::binary) << euc;
    std::ofstream(s.Host("docs/sjis.txt"), std::ios::binary) << sjis;
    // Text files view with the standard viewer on Enter.
    s.UseTheStandardViewerFor("txt");
    ASSERT_TRUE(s.StartInBothPanes("docs"));

    // "..", "euc.txt", "sjis.txt": the last one opens with the viewer's key.
    s.Key("End");
    s.Key("v");
    std::string title = s.WaitForViewer("sjis.txt");
    ASSERT_FALSE(title.empty());
    EXPECT_NE(title.find("decode as SJIS/AutoDetect"), std::string::npos) << title;
    EXPECT_NE(title.find("    1/"), std::string::npos) << title;
    const ZQE2EImage shiftJis = s.ShotOf(title);
    s.Save(shiftJis, "viewer-shift-jis");
    EXPECT_FALSE(shiftJis.IsUniform());

    // The word is on line 100, pages below: the forward search finds it.
    s.Key("f");
    ASSERT_TRUE(s.WaitForWindow("文字列検索（下へ）"));
    s.Type("target");
    s.Key("Return");
    ASSERT_FALSE((title = s.WaitForTitleStartingWith("sjis.txt -   100/", "the cursor on the found line")).empty());
    // The viewer has the keyboard again once the search box has gone.
    ASSERT_TRUE(s.WaitForNoWindow("文字列検索（下へ）"));
    ASSERT_TRUE(s.WaitForWindow(title));
    s.Save(s.ShotOf(title), "viewer-search-found");

    s.Key("Escape");
    ASSERT_TRUE(s.WaitForViewerClosed("sjis.txt"));
    ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));

    // The EUC-JP file opens on Enter and shows the very same text.
    s.Key("Up");
    s.Key("Return");
    title = s.WaitForViewer("euc.txt");
    ASSERT_FALSE(title.empty());
    EXPECT_NE(title.find("decode as EUC/AutoDetect"), std::string::npos) << title;
    const ZQE2EImage eucJp = s.ShotOf(title);
    s.Save(eucJp, "viewer-euc-jp");
    EXPECT_EQ(eucJp, shiftJis) << "the two encodings of one text show differently";

    // C switches the decoding on: the EUC-JP bytes read as Shift_JIS show
    // something else.
    s.Key("c");
    ASSERT_TRUE(s.WaitFor([&] { return !(title = s.TitleStartingWith("euc.txt - ")).empty() &&
                                       title.ends_with("decode as SJIS"); },
                          "the decoding switched to Shift_JIS"));
    ASSERT_TRUE(s.WaitUntilStill(title));
    const ZQE2EImage switched = s.ShotOf(title);
    s.Save(switched, "viewer-euc-read-as-shift-jis");
    EXPECT_NE(switched, eucJp);

    s.Key("Escape");
    ASSERT_TRUE(s.WaitForViewerClosed("euc.txt"));
    ASSERT_TRUE(s.WaitForTitle("W:\\docs - zq/y"));
}

TEST_F(ZqyViewAndLaunchTest, EnterShiftEnterAssociationAndRegisteredApplicationStartTheirPrograms)
{
    ZQE2ESession s({"work/a.zqt", "work/b.zqa", "work/資料 一.txt", "work/資料 二.txt"});
    const std::string bin = s.Home() + "/bin";
    const std::string log = s.Home() + "/launched.log";
    fs::create_directories(bin);
    // Each program writes one line: its name, its working directory and
    // its arguments, separated by "|".
    for (const char* program : {"zqrec", "xdg-open"}) {
        const std::string path = bin + "/" + program;
        std::ofstream(path) << "#!/bin/sh\n"
                            << "{ printf '%s|%s' \"" << program << "\" \"$PWD\"; for a in \"$@\"; do printf '|%s' \"$a\"; "
                            << "done; printf '\\n'; } >> '" << log << "'\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    s.PrependPath(bin);
    s.WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Execute]\n"
                    "\"Ttl1\"=\"record each\"\n"
                    "\"App1\"=\"zqrec\"\n"
                    "\"Opt1\"=\"each $M\"\n\n"
                    "[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Extension\\zqa]\n"
                    "\"SelectViewer\"=dword:00000001\n"
                    "\"KillByShift\"=dword:00000000\n\n"
                    "[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Extension\\zqt]\n"
                    "\"SelectViewer\"=dword:00000002\n"
                    "\"Viewer\"=\"zqrec\"\n"
                    "\"ViewerOpt\"=\"\"\n"
                    "\"KillByShift\"=dword:00000000\n"
                    "\"SelectEditor\"=dword:00000002\n"
                    "\"Editor\"=\"zqrec\"\n"
                    "\"EditorOpt\"=\"edit $M\"\n");
    ASSERT_TRUE(s.Start({"/D1=" + s.Host("work"), "/D2=" + s.Host("work")}));
    // Both panes show the folder; the title names it once a pane is chosen.
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle("W:\\work - zq/y"));
    const std::string work = s.Host("work");
    auto launched = [&](std::size_t count) {
        return s.WaitFor([&] { return Lines(log).size() >= count; }, std::to_string(count) + " launches");
    };

    // "..", "a.zqt", "b.zqa", then the two Japanese names. Enter views
    // a.zqt with its program, which gets the file's host path.
    s.Key("Down");
    s.Key("Return");
    ASSERT_TRUE(launched(1));
    EXPECT_EQ(Lines(log).back(), "zqrec|" + work + "|" + work + "/a.zqt");

    // Shift+Enter edits it with its editor's template.
    s.Key("shift+Return");
    ASSERT_TRUE(launched(2));
    EXPECT_EQ(Lines(log).back(), "zqrec|" + work + "|edit|a.zqt");

    // b.zqa opens through the desktop's association.
    s.Key("Down");
    s.Key("Return");
    ASSERT_TRUE(launched(3));
    EXPECT_EQ(Lines(log).back(), "xdg-open|" + work + "|" + work + "/b.zqa");

    // Both Japanese names marked, the registered application 1 runs once
    // for each, each name one argument with its blank.
    s.Key("Down");
    s.Key("space");
    s.Key("space");
    s.Key("alt+x");
    ASSERT_TRUE(s.WaitForPopup());
    s.Key("x");
    ASSERT_TRUE(s.WaitForWindow("登録アプリケーション実行"));
    s.Key("1");
    ASSERT_TRUE(launched(5));
    // The two runs go on side by side: either may write first.
    const std::vector<std::string> lines = Lines(log);
    std::vector<std::string> each(lines.begin() + 3, lines.begin() + 5);
    std::sort(each.begin(), each.end());
    EXPECT_EQ(each, (std::vector<std::string>{"zqrec|" + work + "|each|資料 一.txt",
                                              "zqrec|" + work + "|each|資料 二.txt"}));
    ASSERT_TRUE(s.WaitForNoWindow("登録アプリケーション実行"));
    EXPECT_EQ(Lines(log).size(), 5U) << s.ReadFile(log);

    // X runs a command line the user types over the offered one.
    s.Key("x");
    ASSERT_TRUE(s.WaitForWindow("ファイル名を指定して実行"));
    s.Key("ctrl+a");
    s.Type("zqrec typed");
    s.Key("Return");
    ASSERT_TRUE(launched(6));
    EXPECT_EQ(Lines(log).back(), "zqrec|" + work + "|typed");
}

}  // namespace
