#pragma once
// Reading a file into a tree and writing a tree to a file, through
// pugixml. Not for use outside korvel.

#include "korvel/Document.h"

#include <memory>
#include <string>
#include <string_view>

namespace korvel::detail {

struct Node;

/// Fills `document` (a document node, emptied first) from the file.
LoadResult ReadXmlFile(const std::string& path, Node& document);
/// The kept copy of the unreadable file at `path`; see GetKeptCopy.
std::string KeptCopyOf(const std::string& path);
/// Parses `bytes` as a file's contents; false, with the last error set,
/// when they are not XML or too deeply nested.
bool ParseXml(std::string_view bytes, Node& document);
/// Writes `document` to the file; what a file that could not be read held
/// is kept first, unless it already was. False, with the last error set,
/// when either failed.
bool WriteXmlFile(const Node& document, const std::string& path);
/// The text the file would get.
std::string FormatXml(const Node& document);

}  // namespace korvel::detail
