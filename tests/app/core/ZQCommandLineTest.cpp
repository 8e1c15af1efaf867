/*
 * Tests `ZQCommandLine`, which rebuilds the argument list into one line with every value quoted.
 * It also tests switch lookup by value and path, the /NODLL check and the detection of server
 * registration. The free functions `GetSwitchValue` and `FindSwitchToken`, which cut values out of
 * a line and step between switch characters, are tested too. The fixture maps a temporary folder
 * to T:, so rows that use "{host}" expect program-form paths such as "T:\dir".
 */
#include "app/core/ZQCommandLine.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Registration = ZQCommandLine::Registration;

// Host paths in the rows are relative to a folder mapped to T:, so that
// their program form does not depend on this machine's mounts.
class ZQCommandLineTest : public ::testing::Test {
protected:
    // The tree is declared before `m_drives`, so it exists when its root is mapped to T:.
    ZQTempTree m_tree{{"dir/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};

    // Replaces the first "{host}" (6 characters) in each argument with the tree root. For example,
    // "{host}/dir" becomes a host path that the line shows as "T:\dir".
    std::vector<std::string> Args(std::vector<std::string> args) const
    {
        for (std::string& arg : args) {
            std::size_t at = arg.find("{host}");
            if (at != std::string::npos)
                arg.replace(at, 6, m_tree.Root());
        }
        return args;
    }
};

TEST_F(ZQCommandLineTest, RebuildsTheLineSoThatNoValueActsAsASwitch)
{
    struct Row {
        std::vector<std::string> args;
        std::string line;
        std::map<std::string, std::string> values;  // switch -> value
        bool noDll = false;
        Registration registration = Registration::None;
    };
    // Each value is quoted in the rebuilt line, so text such as "NODLL" or "-RegServer" inside a
    // value never counts as a switch. A switch that is absent has the value "". Registration is
    // recognised only when it is the whole last argument, in any letter case: "-RegServer"
    // followed by "/NODLL" gives None.
    const Row rows[] = {
        {{"/D=C:\\Temp"}, "/D=\"C:\\Temp\"", {{"/D=", "C:\\Temp"}, {"/D1=", ""}}},
        {{"/D1=C:\\a b", "/NODLL"}, "/D1=\"C:\\a b\" /NODLL", {{"/D1=", "C:\\a b"}}, true},
        {{"/D={host}/regserver"}, "/D=\"T:\\regserver\"", {{"/D=", "T:\\regserver"}}},
        {{"/D={host}/NODLL"}, "/D=\"T:\\NODLL\"", {{"/D=", "T:\\NODLL"}}, false},
        {{"/NT2={host}/dir -RegServer"}, "/NT2=\"T:\\dir -RegServer\"", {{"/NT2=", "T:\\dir -RegServer"}}},
        {{"/D=C:/x/y"}, "/D=\"C:\\x\\y\"", {{"/D=", "C:\\x\\y"}}},
        {{"/D2=\"C:\\q\""}, "/D2=\"C:\\q\"", {{"/D2=", "C:\\q"}}},
        {{"/D="}, "/D=\"\"", {{"/D=", ""}}},
        {{"/D=x"}, "/D=\"x\"", {{"/D=", "x"}}},
        {{"/NT=C:\\a", "/NT1=C:\\b"}, "/NT=\"C:\\a\" /NT1=\"C:\\b\"", {{"/NT=", "C:\\a"}, {"/NT1=", "C:\\b"}}},
        // An argument that is no switch is kept as a value and finds nothing.
        {{"x/D=C:\\evil", "/NODLLX"}, "\"x\\D=C:\\evil\" \"C:\\NODLLX\"", {{"/D=", ""}}, false},
        // Registration counts only as the last argument, in any case.
        {{"-regserver"}, "-regserver", {}, false, Registration::Register},
        {{"/D=C:\\x", "/UnregServer"}, "/D=\"C:\\x\" /UnregServer", {{"/D=", "C:\\x"}}, false,
         Registration::Unregister},
        {{"-RegServer", "/NODLL"}, "-RegServer /NODLL", {}, true, Registration::None},
        {{"/D=C:\\a-regserver"}, "/D=\"C:\\a-regserver\"", {}, false, Registration::None},
        {{"/D={host}/-regserver"}, "/D=\"T:\\-regserver\"", {}, false, Registration::None},
        {{"regserver"}, "\"regserver\"", {}, false, Registration::None},
    };
    for (const Row& row : rows) {
        ZQCommandLine line(Args(row.args));
        SCOPED_TRACE(line.GetLine());
        EXPECT_EQ(line.GetLine(), row.line);
        for (const auto& [name, value] : row.values)
            EXPECT_EQ(line.GetSwitchValue(name), value) << name;
        // `HasSwitch` matches whole arguments only.
        EXPECT_EQ(line.HasSwitch("/NODLL"), row.noDll);
        EXPECT_EQ(line.GetRegistration(), row.registration);
    }
}

TEST_F(ZQCommandLineTest, SwitchesAreWholeArgumentsAndCaseSensitive)
{
    // "/noautoexec" differs in case and "/NODLL=" is longer, so neither matches.
    ZQCommandLine line({"/NOADDIN", "/noautoexec", "/NODLL="});
    EXPECT_TRUE(line.HasSwitch("/NOADDIN"));
    EXPECT_FALSE(line.HasSwitch("/NOAUTOEXEC"));
    EXPECT_FALSE(line.HasSwitch("/NODLL"));
}

TEST_F(ZQCommandLineTest, SwitchPathIsMadeLong)
{
    // The host path is returned in program form. An empty value and an absent switch both give an
    // empty path.
    ZQCommandLine line(Args({"/D1={host}/dir", "/D2="}));
    EXPECT_EQ(line.GetSwitchPath("/D1=").GetText(), "T:\\dir");
    EXPECT_TRUE(line.GetSwitchPath("/D2=").IsEmpty());
    EXPECT_TRUE(line.GetSwitchPath("/NT=").IsEmpty());
}

TEST(GetSwitchValueTest, CutsTheValueAsTheWindowsLineIsRead)
{
    struct Row {
        std::string line;
        std::string switchText;
        std::string value;
    };
    // A quoted value runs to its closing quote, or to the end if unclosed. An unquoted value stops
    // at whitespace, and spaces and tabs around it are dropped. A lone quote is returned as it is.
    // Matching is case-sensitive, and the first occurrence wins.
    const Row rows[] = {
        {"/D1=\"C:\\a b\" /NODLL", "/D1=", "C:\\a b"},
        {"/D=C:\\x y", "/D=", "C:\\x"},
        {"/D=  x  ", "/D=", "x"},
        {"/D=\"", "/D=", "\""},  // one character is taken whole
        {"/D=\"C:\\open", "/D=", "C:\\open"},
        {"/D=\"\" /NODLL", "/D=", ""},
        {"/d=C:\\x", "/D=", ""},
        {"", "/D=", ""},
        {"/D=C:\\first /D=C:\\second", "/D=", "C:\\first"},
        {"/D=\tC:\\tab\t", "/D=", "C:\\tab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(GetSwitchValue(row.line, row.switchText), row.value);
    }
}

TEST(FindSwitchTokenTest, StepsFromSwitchCharacterToSwitchCharacter)
{
    const std::string text = "あ -b /c";
    std::vector<std::size_t> found;
    // Each result is passed back as the start of the next search, until no switch character is
    // left.
    for (auto at = FindSwitchToken(text, 0, "-/"); at; at = FindSwitchToken(text, *at, "-/"))
        found.push_back(*at);
    // With "あ" taking three bytes, '-' sits at 4 and '/' at 7. Each result is the offset just
    // after the switch character, giving 5 and 8.
    EXPECT_EQ(found, (std::vector<std::size_t>{5, 8}));
    EXPECT_FALSE(FindSwitchToken("abc", 0, "-/"));
    // Starting at the end of the text finds nothing, even though a switch character lies before
    // it.
    EXPECT_FALSE(FindSwitchToken("a-", 2, "-/"));
}

}  // namespace
