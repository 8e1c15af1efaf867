#pragma once
// The files taken in by a drop or a paste, and the drag that hands files
// out. In: the local files of a URI list, else of the GNOME file-manager
// list, in the program's path grammar, and the effect the data prefers.
// Out: a COleDataSourceFile over a snapshot, dragged with the effects the
// caller allows. Read on the user-interface thread only; what leaves it is
// plain paths and an effect.

#include "platform/WinTypes.h"

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

class QObject;
class ZQFileList;

class ZQDragData {
public:
    /// Whether the data offers files at all.
    static bool HasFiles(const QMimeData& data);
    /// The local files the data offers, in program grammar; remote
    /// addresses and files no drive holds are left out.
    static std::vector<std::string> PathsFrom(const QMimeData& data);
    /// Every entry the data offers, in its order: a local file in program
    /// grammar, anything else (a remote or relative address, a file no
    /// drive holds) as the text of its line, which is never an absolute
    /// program path, so that whoever takes the list can name it.
    static std::vector<std::string> EntriesFrom(const QMimeData& data);
    /// The effect the data asks for: 2 (move) when the GNOME list says
    /// "cut" or the KDE cut selection is "1", else 1 (copy).
    static plat::DWORD PreferredEffect(const QMimeData& data);

    /// Drags the targets of `files` out of `source` with `effects` (1 copy,
    /// 2 move, 4 link, added) allowed; returns once the drag has ended: 4,
    /// or 7 when there is nothing to drag.
    static int Drag(QObject& source, std::unique_ptr<ZQFileList> files, plat::DWORD effects);
    /// The same from the widget that has the keyboard (else the active
    /// window); 7 when there is none.
    static int DragFromFocus(std::unique_ptr<ZQFileList> files, plat::DWORD effects);
};
