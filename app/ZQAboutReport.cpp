/*
 * Formats the About box's title from a version text and assembles the setup report with CRLF line
 * ends: the archiver libraries' versions in a fixed order, the XML component's information, the
 * program's folder, the system version, and the environment both as received and as prepared for
 * launched processes.
 */
#include "app/ZQAboutReport.h"

#include "app/ZQArchiverSet.h"
#include "common/ZQFileUtil.h"
#include "common/ZQOsVersion.h"
#include "korvel/Component.h"
#include "korvel/Document.h"
#include "workers/EnvVars.h"
#include "workers/ZQLaunchProcess.h"

#include <cstdio>

namespace {

struct Library {
    ZQArchiverSet::Index index;
    const char* dllName;
};

// In the order the report lists them.
constexpr Library kLibraries[] = {
    {ZQArchiverSet::kUnlha32, "UNLHA32.DLL"}, {ZQArchiverSet::kUnzip32, "UNZIP32.DLL"},
    {ZQArchiverSet::kIsh32, "ISH32.DLL"},     {ZQArchiverSet::kUnarj32, "UNARJ32J.DLL"},
    {ZQArchiverSet::kTar32, "TAR32.DLL"},     {ZQArchiverSet::kCab32, "CAB32.DLL"},
    {ZQArchiverSet::kUnrar32, "UNRAR32.DLL"},
};

// Empty when `from` is past the end, where substr would throw; a count reaching past the end is
// cut short.
std::string Part(const std::string& text, std::size_t from, std::size_t count)
{
    return from < text.size() ? text.substr(from, count) : std::string();
}

std::string KorvelInformation()
{
    return korvel::Document::Create() ? korvel::GetInformation() : "読み込み失敗";
}

}  // namespace

std::string FormatAboutTitle(const std::string& versionText)
{
    std::string text = versionText;
    if (!text.empty() && text.front() == '0')
        text.front() = ' ';
    const std::string version = Part(text, 0, 5);
    // The leading '0' became a space, so for "02.80.20210811" the version is " 2.80"; the second
    // dot is at index 5, the digits are "20210811" and the date is "2021/08/11". With no dot at
    // all, both finds miss and the date stays empty.
    const std::size_t second = text.find('.', text.find('.') + 1);
    const std::string digits = second == std::string::npos ? std::string() : Part(text, second + 1, 8);
    std::string date = Part(digits, 0, 4);
    if (digits.size() > 4)
        date += "/" + Part(digits, 4, 2);
    if (digits.size() > 6)
        date += "/" + Part(digits, 6, 2);
    return "マルチスレッドタブファイラ zq/y   ver." + version + " 開発版(" + date + ")";
}

std::string FormatArchiverVersionLine(const std::string& dllName, std::optional<int> version)
{
    if (!version)
        return dllName + "\t- 未使用 -\r\n";
    char text[32];
    // The version is in hundredths: 267 prints as "Ver.  2.67", the number padded to six
    // characters.
    std::snprintf(text, sizeof text, "Ver.%6.2f\r\n", *version / 100.0);
    return dllName + "\t" + text;
}

std::string FormatEnvironmentBlock(const std::vector<std::string>& block)
{
    std::string text;
    for (const std::string& entry : block)
        text += entry + "\r\n";
    return text;
}

std::string BuildAboutReport(ZQArchiverSet* archivers)
{
    std::string text = "★アーカイバDLLのバージョン\r\n";
    for (const Library& library : kLibraries)
        text += FormatArchiverVersionLine(library.dllName,
                                          archivers ? archivers->GetVersion(library.index) : std::nullopt);
    text += "\r\n★korvelの情報\r\n" + KorvelInformation();
    text += "\r\n\r\n★zq/yのパス\r\n" + GetModuleDir().GetText();
    text += "\r\n\r\n★OSとバージョン\r\n" + GetOsVersionText();
    EnvVars environment;
    environment.LoadProcessEnvironment();
    text += "\r\n\r\n★zq/yが起動時に受け取った環境変数\r\n" + FormatEnvironmentBlock(environment.GetBlock());
    // Changes the loaded environment in place, so the block after it shows what launched processes
    // receive, unlike the one before.
    PrepareEnvironment(environment);
    text += "\r\n\r\n★zq/yから起動するプロセスに渡す環境変数\r\n" + FormatEnvironmentBlock(environment.GetBlock());
    return text + "\r\n";
}
