/*
 * Reads files out of drop and clipboard data, and starts drags of a file listing. Incoming data is
 * read as a text/uri-list when one is offered, else as the GNOME copied-files list, whose first
 * line is its verb. Each line passes through HostPathOf and then plat::FromHost: PathsFrom keeps
 * only the lines that convert, while EntriesFrom keeps every line, converted or raw.
 * PreferredEffect reads the cut marks of the GNOME or KDE formats. Drag wraps the listing in a
 * COleDataSourceFile, turns the allowed effect bits into Qt drop actions and blocks in QDrag::exec
 * until the drag ends.
 */
#include "ui/shell/ZQDragData.h"

#include "filelist/ZQFileList.h"
#include "filelist/ZQFileOperator.h"
#include "platform/VolumeApi.h"
#include "ui/shell/COleDataSourceFile.h"
#include "ui/shell/ZQDropEffect.h"

#include <QApplication>
#include <QByteArray>
#include <QDrag>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

constexpr const char* kUriList = COleDataSourceFile::kUriList;
constexpr const char* kGnomeCopiedFiles = COleDataSourceFile::kGnomeCopiedFiles;

/// The host path of a local "file:" address; empty for anything else. Read
/// as bytes: a host name need not be UTF-8, and a detour through QString
/// would replace its odd bytes.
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
    // The kept part starts at the slash, so the result is always absolute; percent escapes are
    // decoded byte by byte.
    return QByteArray::fromPercentEncoding(rest.mid(slash)).toStdString();
}

/// The addresses of a list, one a line; `skipFirst` drops the GNOME list's verb.
QList<QByteArray> UriLines(const QByteArray& list, bool skipFirst)
{
    QList<QByteArray> uris;
    const QList<QByteArray> lines = list.split('\n');
    for (qsizetype i = skipFirst ? 1 : 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            uris.append(line);
    }
    return uris;
}

/// The entries of the URI list, else of the GNOME list.
QList<QByteArray> Uris(const QMimeData& data)
{
    // When both formats are present the URI list wins, and the GNOME list's verb is then never
    // read here.
    return data.hasFormat(kUriList) ? UriLines(data.data(kUriList), false)
                                    : UriLines(data.data(kGnomeCopiedFiles), true);
}

/// The local file `uri` names, in program grammar; empty for anything else.
std::string ProgramPathOf(const QByteArray& uri)
{
    const std::string host = HostPathOf(uri);
    // An empty result from plat::FromHost is also treated as not local by both callers.
    return host.empty() ? std::string() : plat::FromHost(host);
}

}  // namespace

bool ZQDragData::HasFiles(const QMimeData& data)
{
    return data.hasFormat(kUriList) || data.hasFormat(kGnomeCopiedFiles);
}

std::vector<std::string> ZQDragData::PathsFrom(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QByteArray& uri : Uris(data)) {
        const std::string path = ProgramPathOf(uri);
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}

std::vector<std::string> ZQDragData::EntriesFrom(const QMimeData& data)
{
    std::vector<std::string> entries;
    for (const QByteArray& uri : Uris(data)) {
        const std::string path = ProgramPathOf(uri);
        // The raw line is pushed undecoded, so a remote entry keeps its percent escapes.
        entries.push_back(path.empty() ? uri.toStdString() : path);
    }
    return entries;
}

plat::DWORD ZQDragData::PreferredEffect(const QMimeData& data)
{
    if (data.hasFormat(kGnomeCopiedFiles)) {
        const QByteArray list = data.data(kGnomeCopiedFiles);
        // Only the first line, trimmed, is compared; any other verb, such as "copy", falls through
        // to the copy effect.
        if (list.left(list.indexOf('\n')).trimmed() == "cut")
            return ZQFileOperator::kDropEffectMove;
    } else if (data.hasFormat(COleDataSourceFile::kKdeCutSelection) &&
               data.data(COleDataSourceFile::kKdeCutSelection).startsWith('1')) {
        // The KDE mark is consulted only when no GNOME list is present, so a GNOME "copy" wins
        // over a KDE "1".
        return ZQFileOperator::kDropEffectMove;
    }
    return ZQFileOperator::kDropEffectCopy;
}

int ZQDragData::Drag(QObject& source, std::unique_ptr<ZQFileList> files, plat::DWORD effects)
{
    auto data = std::make_unique<COleDataSourceFile>();
    data->SetFileOperator(std::move(files));
    // The data source owns the listing from here; with no targets it is destroyed by the
    // unique_ptr before any drag starts.
    if (data->TargetPaths(false).empty())
        return ZQFileOperator::kFailed;
    Qt::DropActions actions;
    // Each allowed bit maps to one Qt action; for example, effects 3 allow copy and move, and bits
    // other than these three are ignored.
    for (const plat::DWORD effect : {ZQFileOperator::kDropEffectCopy, ZQFileOperator::kDropEffectMove,
                                     ZQFileOperator::kDropEffectLink}) {
        if (effects & effect)
            actions |= DropActionFromEffect(effect);
    }
    const QPointer<QDrag> drag = new QDrag(&source);
    // QDrag takes ownership of the mime data, so the unique_ptr gives it up here.
    drag->setMimeData(data.release());
    // The action the drop target chose is not read; the result below does not depend on it.
    drag->exec(actions, Qt::CopyAction);
    // Some platforms delete the drag themselves once it has ended.
    if (drag)
        drag->deleteLater();
    // Success only means a drag ran, whether or not anything was dropped.
    return ZQFileOperator::kDone;
}

int ZQDragData::DragFromFocus(std::unique_ptr<ZQFileList> files, plat::DWORD effects)
{
    QWidget* source = QApplication::focusWidget();
    // With no keyboard focus the active window is the drag source; with neither there is nothing
    // to attach the QDrag to.
    if (!source)
        source = QApplication::activeWindow();
    return source ? Drag(*source, std::move(files), effects) : ZQFileOperator::kFailed;
}
