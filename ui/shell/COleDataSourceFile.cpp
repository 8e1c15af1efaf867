/*
 * Serves file paths from an owned folder snapshot as MIME data, rendering each format only when
 * asked. formats decides what is offered from the drop effect and from which targets are
 * write-locked, hasFormat and retrieveData go through it, and Render dispatches to the text or
 * address builders.
 */
#include "ui/shell/COleDataSourceFile.h"

#include "common/ZQPath.h"
#include "filelist/ZQFileList.h"
#include "platform/VolumeApi.h"
#include "common/ZQDesktopEntry.h"

#include <QString>
#include <QStringList>

namespace {

constexpr char kTextPlain[] = "text/plain";
constexpr char kTextUtf8[] = "text/plain;charset=utf-8";
// Bit tested against m_effect to tell a cut from a copy.
constexpr plat::DWORD kMove = 2;

}  // namespace

COleDataSourceFile::COleDataSourceFile() = default;

COleDataSourceFile::~COleDataSourceFile() = default;

void COleDataSourceFile::SetFileOperator(std::unique_ptr<ZQFileList> snapshot)
{
    m_snapshot = std::move(snapshot);
    // The snapshot is opened as soon as it is taken, before any path is read from it.
    if (m_snapshot)
        m_snapshot->Open();
}

std::vector<std::string> COleDataSourceFile::TargetPaths(bool withLocked) const
{
    std::vector<std::string> paths;
    if (!m_snapshot)
        return paths;
    const ZQFileList& list = *m_snapshot;
    // Walks only the targets, each path being the snapshot's real folder joined with the item's
    // name.
    for (int i = list.FirstTarget(); i < list.GetCount(); i = list.NextTarget(i)) {
        const ZQFileItem* item = list.ItemAt(i);
        if (item && (withLocked || !item->IsWriteLocked()))
            paths.push_back(ZQPath(list.GetRealPath()).Append(item->GetNameText()));
    }
    return paths;
}

QStringList COleDataSourceFile::formats() const
{
    QStringList offered;
    // Text needs a clipboard effect and counts locked targets too; the file lists below need at
    // least one unlocked target.
    if (m_effect != 0 && !TargetPaths(true).empty())
        offered << kTextUtf8 << kTextPlain;
    if (TargetPaths(false).empty())
        return offered;
    offered << kUriList;
    if (m_effect != 0)
        offered << kGnomeCopiedFiles;
    if (m_effect & kMove)
        offered << kKdeCutSelection;
    return offered;
}

bool COleDataSourceFile::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant COleDataSourceFile::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!hasFormat(mimeType))
        return {};
    const QByteArray bytes = Render(mimeType);
    // A caller asking for a string gets the bytes decoded as UTF-8; any other type gets the raw
    // bytes.
    if (type.id() == QMetaType::QString)
        return QString::fromUtf8(bytes);
    return bytes;
}

QByteArray COleDataSourceFile::Render(const QString& mimeType) const
{
    if (mimeType == kTextPlain || mimeType == kTextUtf8)
        return RenderText();
    if (mimeType == kUriList)
        return RenderUris("\r\n");
    if (mimeType == kGnomeCopiedFiles) {
        QByteArray list = QByteArray(m_effect & kMove ? "cut" : "copy") + "\n" + RenderUris("\n");
        // Each address ends with "\n", and chop drops the last one: two files give
        // "copy\nURI1\nURI2"; with no host paths only "copy" is left.
        list.chop(1);
        return list;
    }
    if (mimeType == kKdeCutSelection)
        return "1";
    return {};
}

QByteArray COleDataSourceFile::RenderText() const
{
    // When nothing is marked no line end is added, so a single cursor target yields its bare path.
    const bool marked = m_snapshot && m_snapshot->GetMarkCount() > 0;
    QByteArray text;
    for (const std::string& path : TargetPaths(true)) {
        text += QByteArray::fromStdString(path);
        if (marked)
            text += "\r\n";
    }
    return text;
}

// Each address ends with `separator`; a path no host folder holds is left out.
QByteArray COleDataSourceFile::RenderUris(const char* separator) const
{
    QByteArray uris;
    for (const std::string& path : TargetPaths(false)) {
        // An empty host path means no host folder holds it, and the entry is skipped.
        const std::string host = plat::ToHost(path);
        if (!host.empty())
            uris += QByteArray::fromStdString(ZQDesktopEntry::FileUri(host)) + separator;
    }
    return uris;
}
