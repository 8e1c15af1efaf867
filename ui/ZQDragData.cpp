/*
 * Builds drag data from file list targets and reads dropped files back into program paths.
 * Outgoing data holds the paths as plain text plus host file addresses as a URI list and as the
 * GNOME copied-files list. Incoming data prefers the URI list and falls back to the GNOME list.
 * Addresses are handled as bytes throughout and only local "file:" addresses survive the
 * conversion through plat::ToHost and plat::FromHost.
 */
#include "ui/ZQDragData.h"

#include "common/ZQPath.h"
#include "filelist/ZQFileList.h"
#include "platform/VolumeApi.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace {

constexpr const char* kUriList = "text/uri-list";

// File addresses are written and read as bytes: a host name need not be
// UTF-8, and a detour through QString would replace its odd bytes.
QByteArray FileUri(const std::string& host)
{
    return "file://" + QByteArray::fromStdString(host).toPercentEncoding("/");
}

/// The host path of a local "file:" address; empty for anything else.
std::string HostPathOf(const QByteArray& uri)
{
    static const QByteArray scheme("file://");
    if (!uri.startsWith(scheme))
        return {};
    const QByteArray rest = uri.mid(scheme.size());
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0)
        return {};
    const QByteArray authority = rest.left(slash);
    if (!authority.isEmpty() && authority != "localhost")
        return {};
    return QByteArray::fromPercentEncoding(rest.mid(slash)).toStdString();
}

/// The addresses of a list, one a line; `skipFirst` drops the GNOME list's verb.
QList<QByteArray> UriLines(const QByteArray& list, bool skipFirst)
{
    QList<QByteArray> uris;
    const QList<QByteArray> lines = list.split('\n');
    // With `skipFirst` the first line, the GNOME list's verb, is dropped; the remaining lines are
    // trimmed, and blank lines and '#' comment lines are skipped.
    for (qsizetype i = skipFirst ? 1 : 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            uris.append(line);
    }
    return uris;
}

}  // namespace

std::vector<std::string> ZQDragData::TargetPaths(const ZQFileList& list)
{
    std::vector<std::string> paths;
    // FirstTarget and NextTarget walk the targets until an index reaches GetCount; null items are
    // skipped as well as write-locked ones.
    for (int i = list.FirstTarget(); i < list.GetCount(); i = list.NextTarget(i)) {
        const ZQFileItem* item = list.ItemAt(i);
        if (item && !item->IsWriteLocked())
            paths.push_back(ZQPath(list.GetRealPath()).Append(item->GetNameText()));
    }
    return paths;
}

std::unique_ptr<QMimeData> ZQDragData::Make(const std::vector<std::string>& paths)
{
    auto data = std::make_unique<QMimeData>();
    QByteArray text;
    QByteArray uris;
    // The GNOME list starts with the verb "copy", and each address follows on its own line.
    QByteArray gnome("copy");
    for (const std::string& path : paths) {
        // Plain-text paths are joined with CRLF, with no separator after the last one.
        if (!text.isEmpty())
            text += "\r\n";
        text += QByteArray::fromStdString(path);
        const std::string host = plat::ToHost(path);
        // A path with no host form stays in the text but is left out of both address lists.
        if (host.empty())
            continue;
        const QByteArray uri = FileUri(host);
        uris += uri + "\r\n";
        gnome += '\n' + uri;
    }
    data->setData("text/plain;charset=utf-8", text);
    data->setData("text/plain", text);
    data->setData(kUriList, uris);
    data->setData(kGnomeCopiedFiles, gnome);
    return data;
}

bool ZQDragData::HasFiles(const QMimeData& data)
{
    return data.hasFormat(kUriList) || data.hasFormat(kGnomeCopiedFiles);
}

std::vector<std::string> ZQDragData::PathsFrom(const QMimeData& data)
{
    const bool uriList = data.hasFormat(kUriList);
    const QList<QByteArray> uris =
        uriList ? UriLines(data.data(kUriList), false) : UriLines(data.data(kGnomeCopiedFiles), true);
    std::vector<std::string> paths;
    for (const QByteArray& uri : uris) {
        const std::string host = HostPathOf(uri);
        const std::string path = host.empty() ? std::string() : plat::FromHost(host);
        // Addresses that are not local, and hosts FromHost maps to nothing, are dropped without a
        // trace.
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}
