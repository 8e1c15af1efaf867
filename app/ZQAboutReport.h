#pragma once
// The About box's two texts: the program's title with its version and
// build date, and the report of the user's setup (the archiver libraries
// with their versions, the XML component, the program's folder, the
// system, the environment the program got and the one it hands on).

#include <optional>
#include <string>
#include <vector>

class ZQArchiverSet;

/// The title from a version text: "02.80.20210811" =>
/// "マルチスレッドタブファイラ zq/y   ver. 2.80 開発版(2021/08/11)". A text
/// too short for a part leaves that part short.
std::string FormatAboutTitle(const std::string& versionText);

/// "UNLHA32.DLL\tVer.  2.67\r\n" for a library of version 267 (times 100);
/// "UNLHA32.DLL\t- 未使用 -\r\n" without a loaded library.
std::string FormatArchiverVersionLine(const std::string& dllName, std::optional<int> version);

/// Each "NAME=VALUE" entry followed by "\r\n".
std::string FormatEnvironmentBlock(const std::vector<std::string>& block);

/// The setup report. `archivers` null (started with "/NODLL") reads as no
/// library loaded.
std::string BuildAboutReport(ZQArchiverSet* archivers);
