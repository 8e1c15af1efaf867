/*
 * Answers, from one ordered rule table, whether a file is an archive for folder creation and what
 * Enter does with it; both start from the first rule whose extensions match.
 */
#include "filelist/ZQVirtualFolderRules.h"

#include "options/ZQOptions.h"

namespace {

const std::vector<ZQVirtualFolderRule>& Rules()
{
    // Built once on first use; FindByExtension returns the first matching rule, so an extension
    // listed in two rules would take the earlier one.
    static const std::vector<ZQVirtualFolderRule> rules = {
        {ZQVirtualKind::kFileTray, {"FTR"}, ZQOptions::kVFolderTray, std::nullopt, false},
        {ZQVirtualKind::kLzh, {"LZH"}, ZQOptions::kVFolderLzh, ZQArchiverCheck::kUnlha32, false},
        {ZQVirtualKind::kZip, {"ZIP"}, ZQOptions::kVFolderZip, ZQArchiverCheck::kUnzip32, false},
        {ZQVirtualKind::kZip, {"JAR", "WAR", "EAR"}, ZQOptions::kVFolderJar, ZQArchiverCheck::kUnzip32, false},
        {ZQVirtualKind::kTar, {"TAR", "TGZ", "GZ", "BZ2", "RPM", "DEB"}, ZQOptions::kVFolderTar,
         ZQArchiverCheck::kTar32, false},
        {ZQVirtualKind::kCab, {"CAB"}, ZQOptions::kVFolderCab, ZQArchiverCheck::kCab32, false},
        {ZQVirtualKind::kLzh, {"EXE"}, 0, ZQArchiverCheck::kUnlha32, true},
    };
    return rules;
}

bool HasOneOf(const ZQPath& file, const std::vector<std::string>& extensions)
{
    for (const std::string& extension : extensions) {
        if (file.HasExtension(extension))
            return true;
    }
    return false;
}

bool AcceptsSelfExtracting(const ZQPath& file)
{
    // The library is checked first, so the archive test never runs while the LZH library is not
    // loaded.
    return ArchiverCheck().IsLoaded(ZQArchiverCheck::kUnlha32) && ArchiverCheck().IsSelfExtractingLzh(file);
}

}  // namespace

const ZQVirtualFolderRule* ZQVirtualFolderRules::FindByExtension(const ZQPath& file)
{
    for (const ZQVirtualFolderRule& rule : Rules()) {
        if (HasOneOf(file, rule.extensions))
            return &rule;
    }
    return nullptr;
}

const ZQVirtualFolderRule* ZQVirtualFolderRules::RecogniseArchive(const ZQPath& file)
{
    const ZQVirtualFolderRule* rule = FindByExtension(file);
    if (rule == nullptr || rule->kind == ZQVirtualKind::kFileTray)
        return nullptr;
    if (rule->selfExtracting && !AcceptsSelfExtracting(file))
        return nullptr;
    return rule;
}

ZQVirtualFolderRules::Entry ZQVirtualFolderRules::EnterAs(const ZQPath& file, plat::DWORD vfolder)
{
    const ZQVirtualFolderRule* rule = FindByExtension(file);
    if (rule == nullptr)
        return Entry::kFile;
    // The self-extracting rule is decided before the "VFolder" bit, so its bit of 0 never makes it
    // a plain file; the archive check alone picks kSelfExtracting or kFile.
    if (rule->selfExtracting)
        return AcceptsSelfExtracting(file) ? Entry::kSelfExtracting : Entry::kFile;
    // For example "a.tgz" with the kVFolderTar bit clear in `vfolder` is a file even while the TAR
    // library is loaded.
    if ((vfolder & rule->vfolderBit) == 0)
        return Entry::kFile;
    if (rule->library && !ArchiverCheck().IsLoaded(*rule->library))
        return Entry::kFile;
    return Entry::kFolder;
}
