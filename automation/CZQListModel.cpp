/*
 * Serves the list model calls. Reads go through Read and ReadPane, which take a fresh state from
 * the host and pick one value, or answer an empty value when no state can be read. Changes check
 * the pane first, then ask the host. Folder changes go through ChangeDirOf, which turns each host
 * refusal into its automation error.
 */
#include "automation/CZQListModel.h"

#include "automation/ZQAutomationError.h"
#include "automation/ZQAutomationEvents.h"
#include "ZQListModelAdaptor.h"

namespace {

using PaneState = ZQAutomationHost::PaneState;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CZQListModel::CZQListModel(ZQAutomationHost& host, ZQAutomationEvents& events) : CZQAutomationObject(host, events)
{
    new IZQListModelAdaptor(this);
    new _IZQListModelEventsAdaptor(this);
}

QString CZQListModel::get_CurrentDir()
{
    // The & 1 keeps the index inside the two-pane array whatever currentPane holds; for example, 3
    // reads pane 1.
    return Read([](const ZQAutomationHost::State& state) { return Text(state.panes[state.currentPane & 1].directory); },
                QString());
}

void CZQListModel::put_CurrentDir(const QString& newVal)
{
    // kCurrentPane (129) is passed as a pane code without CheckPane, so the host resolves the
    // current pane itself.
    ChangeDirOf(kCurrentPane, newVal, {});
}

void CZQListModel::ForceFire_OnDirectoryChanged(const QString& newDir, int nPane)
{
    Events().ForceFire_OnDirectoryChanged(newDir.toStdString(), nPane);
}

QString CZQListModel::GetCursorFullPath()
{
    return Read([](const ZQAutomationHost::State& state) { return Text(state.panes[state.currentPane & 1].cursorPath); },
                QString());
}

int CZQListModel::get_CurrentPane()
{
    return Read([](const ZQAutomationHost::State& state) { return state.currentPane; }, 0);
}

void CZQListModel::put_CurrentPane(int newVal)
{
    if (CheckPane(newVal))
        Host().SetCurrentPane(newVal);
}

QString CZQListModel::get_CurrentDirOf(int nPane)
{
    return ReadPane(nPane, [](const PaneState& pane) { return Text(pane.directory); }, QString());
}

void CZQListModel::put_CurrentDirOf(int nPane, const QString& newVal)
{
    if (CheckPane(nPane))
        ChangeDirOf(nPane, newVal, {});
}

QString CZQListModel::GetCursorFullPathOf(int nPane)
{
    return ReadPane(nPane, [](const PaneState& pane) { return Text(pane.cursorPath); }, QString());
}

void CZQListModel::MoveCursorToName(int nPane, const QString& bstrName)
{
    if (CheckPane(nPane))
        Host().MoveCursor(nPane, bstrName.toStdString());
}

void CZQListModel::RefreshList(int nPane)
{
    if (CheckPane(nPane))
        Host().Refresh(nPane);
}

QString CZQListModel::GetCursorItemNameOf(int nPane)
{
    return ReadPane(nPane, [](const PaneState& pane) { return Text(pane.cursorName); }, QString());
}

uint CZQListModel::GetCursorAttributesOf(int nPane)
{
    // Brace initialisation refuses a narrowing conversion, so a wider field type would not compile
    // here.
    return ReadPane(nPane, [](const PaneState& pane) { return uint{pane.attributes}; }, 0u);
}

uint CZQListModel::GetCursorMarkOf(int nPane)
{
    return ReadPane(nPane, [](const PaneState& pane) { return uint{pane.marks}; }, 0u);
}

void CZQListModel::SetCursorMarkOf(int nPane, uint nMark)
{
    // The pane is checked before the mark.
    if (!CheckPane(nPane))
        return;
    // Marks other than 0 and 1 fail with the flag error, and the host is not asked.
    if (nMark >= 2) {
        Fail(ZQAutomationError::kInvalidFlag);
        return;
    }
    Host().SetMark(nPane, nMark);
}

void CZQListModel::ChangeDir(int nPane, const QString& bstrPath, const QString& bstrItemName, bool)
{
    if (CheckPane(nPane))
        ChangeDirOf(nPane, bstrPath, bstrItemName.toStdString());
}

QStringList CZQListModel::GetSelectedItems()
{
    std::vector<std::string> paths;
    // Only the current pane's marked items are collected, then converted in the order the host
    // gives them.
    Host().CollectMarked(kCurrentPane, paths);
    QStringList items;
    items.reserve(static_cast<qsizetype>(paths.size()));
    for (const std::string& path : paths)
        items.append(Text(path));
    return items;
}

void CZQListModel::ChangeDirOf(int paneCode, const QString& path, const std::string& cursorName)
{
    std::string refusal;
    // PathArgument brings the text into the program's path form. The refusal text is used as the
    // message only for kNotListable; the other failures keep the error's own description.
    switch (Host().ChangeDir(paneCode, PathArgument(path), cursorName, refusal)) {
    // Posted only means the change was queued: the call succeeds before the pane moves.
    case ZQAutomationHost::ChangeDirResult::kPosted:
        break;
    case ZQAutomationHost::ChangeDirResult::kTooLong:
        Fail(ZQAutomationError::kPathTooLong);
        break;
    case ZQAutomationHost::ChangeDirResult::kNotFound:
        Fail(ZQAutomationError::kNoDirectory);
        break;
    case ZQAutomationHost::ChangeDirResult::kNotListable:
        Fail(ZQAutomationError::kNotListableTray, refusal);
        break;
    }
}

template <class Result, class Pick>
Result CZQListModel::Read(Pick pick, Result otherwise)
{
    // Nothing to read (no main window) answers the empty value, as a
    // getter that has nothing to return does.
    ZQAutomationHost::State state;
    return Host().ReadState(state) ? pick(state) : otherwise;
}

template <class Result, class Pick>
Result CZQListModel::ReadPane(int pane, Pick pick, Result otherwise)
{
    // The pane is checked before the state is read, so panes[pane] is indexed only with 0 or 1. A
    // bad pane fails the call and answers `otherwise`.
    if (!CheckPane(pane))
        return otherwise;
    return Read([&](const ZQAutomationHost::State& state) { return pick(state.panes[pane]); }, otherwise);
}
