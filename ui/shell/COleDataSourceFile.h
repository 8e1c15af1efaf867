#pragma once
// The files handed out of the program by the clipboard or by a drag: a
// MIME data object that owns a snapshot of the folder object holding them,
// so that what it offers later, after the pane has moved on, still names
// the items that were chosen. Its formats are rendered only when another
// program (or this one) asks:
//
//   text/plain                     the full paths as the program shows them
//                                  (clipboard only): each marked target and
//                                  a line end, else the cursor item alone
//   text/uri-list                  the targets as "file://" addresses of
//                                  their host paths
//   x-special/gnome-copied-files   "copy" or "cut", then the addresses
//                                  (clipboard only)
//   application/x-kde-cutselection "1" for a cut
//
// Targets that a running command write-locks are left out of the file
// lists; when every target is, no file list is offered at all.
// User-interface thread only.

#include "platform/WinTypes.h"

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

class ZQFileList;

class COleDataSourceFile final : public QMimeData {
public:
    static constexpr const char* kUriList = "text/uri-list";
    static constexpr const char* kGnomeCopiedFiles = "x-special/gnome-copied-files";
    static constexpr const char* kKdeCutSelection = "application/x-kde-cutselection";

    COleDataSourceFile();
    ~COleDataSourceFile() override;

    /// Deletes the snapshot held before, takes `snapshot` and opens it.
    void SetFileOperator(std::unique_ptr<ZQFileList> snapshot);
    /// 0 for a drag; 1 copy or 2 move for the clipboard.
    void SetDropEffect(plat::DWORD effect) { m_effect = effect; }
    plat::DWORD GetDropEffect() const { return m_effect; }

    /// The full paths of the targets in order, in program grammar;
    /// `withLocked` keeps the write-locked ones.
    std::vector<std::string> TargetPaths(bool withLocked) const;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray Render(const QString& mimeType) const;
    QByteArray RenderText() const;
    QByteArray RenderUris(const char* separator) const;

    std::unique_ptr<ZQFileList> m_snapshot;
    plat::DWORD m_effect = 0;
};
