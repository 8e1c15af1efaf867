#pragma once
// The built-in text viewer: a window of its own, modal over the main
// window, that shows one file while its model prepares the rest in the
// background of a 10 ms timer. The user reads, scrolls, selects and copies,
// searches forwards and backwards with a history, switches the decoding
// and the tab width, and leaves with Esc or Enter, or asks for the
// standard editor at the cursor line (Shift+Enter), which the caller then
// starts.
//
// The text is painted cell by cell in a custom-painted area beside a
// scroll bar; keys, the mouse and the wheel act only through the viewer's
// own handlers. While a file is shown the viewer keeps the state that
// automation reports (ZQTextViewerState) and raises its events.
//
// Settings: the "TextViewer" options (font, colours, window rectangle,
// line width, tab width) and the values "Search", "SearchFor" and
// "DecodeMode" of the same section, which the viewer reads and writes
// itself, with the search history "TextViewer\SrchHis".
//
// User-interface thread only.

#include "platform/WinTypes.h"
#include "ui/views/ZQCellText.h"
#include "viewermodel/ZQTextViewerCursor.h"
#include "viewermodel/ZQTextViewerModel.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <unordered_map>

class QEventLoop;
class QMenu;
class QMenuBar;
class QScrollBar;
class ZQTextViewerEvents;

class CTextViewer3 : public QWidget {
public:
    // The window's commands.
    static constexpr int ID_TV_EDIT = 32869;
    static constexpr int ID_TV_CLOSE = 32870;
    static constexpr int ID_TV_CLOSE_CONTEXT = 32907;
    static constexpr int ID_TV_SEARCH_FORWARD = 32871;
    static constexpr int ID_TV_SEARCH_BACKWARD = 32872;
    static constexpr int ID_TV_REPEAT_FORWARD = 32873;
    static constexpr int ID_TV_REPEAT_BACKWARD = 32874;
    static constexpr int ID_TV_SEARCH_NEXT = 32875;
    static constexpr int ID_TV_COPY = 32937;
    static constexpr int ID_TV_SELECT_ALL = 32938;
    static constexpr int ID_TV_DECODE_AUTO = 32942;
    static constexpr int ID_TV_DECODE_SJIS = 33076;
    static constexpr int ID_TV_DECODE_EUC = 33075;
    static constexpr int ID_TV_DECODE_UTF8 = 33077;
    static constexpr int ID_TV_OPTIONS = 32868;

    static constexpr const char* kSection = "TextViewer";
    static constexpr const char* kHistorySection = "TextViewer\\SrchHis";
    static constexpr int kHistorySize = 16;

    /// `mainWindow` owns the window and is blocked while a file is shown.
    explicit CTextViewer3(QWidget* mainWindow);
    ~CTextViewer3() override;

    /// Shows `path` (program grammar) and returns once the user has closed
    /// the viewer: 1, or 0 when the file could not be shown (the user has
    /// been told). A missing or empty file shows empty.
    int ViewFile(const std::string& path);

    /// After ViewFile: whether the user asked for the standard editor, and
    /// the display line of the cursor then (counted from 0).
    bool IsEditRequested() const { return m_editRequested; }
    std::int64_t GetEditLine() const { return m_editLine; }

    /// Runs a command of the menus.
    void OnCommand(int id);

    const ZQTextViewerModel& GetModel() const { return m_model; }
    const ZQTextViewerCursor& GetCursor() const { return m_cursor; }
    /// The painted text area, which takes the keys.
    QWidget* GetTextArea() const { return m_area; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    /// Lines a page moves.
    int GetPageSize() const { return m_cursor.GetPageSize(); }
    /// The text area's character cell.
    int GetCharWidth() const { return m_cells.CharWidth(); }
    int GetLineHeight() const { return m_cells.CharHeight(); }

protected:
    /// Draws the visible rows of the text area that meet `clip`.
    virtual void DrawLines(QPainter& painter, const QRect& clip);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Set-up (CTextViewer3.cpp).
    void BuildMenus();
    QMenu* BuildContextMenu();
    void UpdateMenus();
    void ReadSettings();
    void WriteSettings();
    void PlaceWindow();
    void SaveWindowRect();
    void ApplyAppearance();
    void RunModalLoop();
    void Quit();
    void RequestEditor();
    void SetDecodeSetting(int setting);
    void SetTabWidth(int width);
    void ReprepareFile();
    void PrepareFirstPage();
    void ShowOptions();
    void OnTimer();
    void UpdateCaption();
    void UpdateScrollBar();
    /// The scroll bar counts in lines while they fit its range; beyond, in
    /// steps of this many lines.
    std::int64_t ScrollBarStep() const;
    void RefreshCurrentLine();

    // Painting (CTextViewer3Paint.cpp).
    void PaintArea(QPaintEvent* event);
    void DrawRow(QPainter& painter, int row);
    const ZQCellLine& LayoutOf(std::int64_t line);
    void DropLayoutsFrom(std::int64_t line);
    QRect CaretRect() const;
    void OnResize();

    // Input (CTextViewer3Input.cpp).
    bool OnKeyDown(QKeyEvent* event);
    bool MoveByKey(unsigned short vk, bool control);
    void AfterMove(bool shift);
    void OnMousePress(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnDoubleClick(QMouseEvent* event);
    void OnWheel(QWheelEvent* event);
    void OnScrollAction(int action);
    void OnContextMenu(QContextMenuEvent* event);
    void ScrollTo(std::int64_t top);
    std::int64_t LineAt(int y) const;
    int CellAt(int x) const;
    void CopySelection();
    void SelectAll();
    void Redraw();

    // Searching (CTextViewer3Search.cpp).
    void SearchWithDialog(bool forward);
    /// Looks for the search text from `start` on. A search that takes more
    /// than a moment goes on a slice at a time while the window paints and
    /// answers keys; its caption says so, and Escape stops it.
    void Search(bool forward, std::int64_t start);
    /// Searches on for about `budgetMs`; false once the search has ended.
    bool ContinueSearch(int budgetMs);
    /// One slice: the line found, kSearchGoesOn or kSearchPassEnded.
    std::int64_t SearchSlice();
    /// The end of a pass: asks to go round once, else reports the miss.
    void EndSearchPass();
    void EndSearch();
    void GoToLine(std::int64_t line);

    ZQTextViewerModel m_model;
    ZQTextViewerCursor m_cursor{m_model};
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_area = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    QTimer m_timer;
    QEventLoop* m_loop = nullptr;

    bool m_editRequested = false;
    std::int64_t m_editLine = 0;
    std::string m_title;
    ZQCellText m_cells;
    plat::DWORD m_textColor = 0xFFFFFF;
    plat::DWORD m_backColor = 0x800000;
    plat::DWORD m_ctrlColor = 0xFFFF;
    std::unordered_map<std::int64_t, ZQCellLine> m_layouts;

    std::string m_searchText;
    bool m_searchForward = true;
    /// The search that runs, if any.
    struct SearchRun {
        bool active = false;
        bool forward = true;
        /// The search has gone round from the other end of the file.
        bool restarted = false;
        /// Backward round: starts at the end once the whole file is read.
        bool fromEnd = false;
        /// It outlasted the first moment and goes on a slice at a time.
        bool background = false;
        std::int64_t start = 0;
        std::int64_t next = 0;
    };
    SearchRun m_search;
    QTimer m_searchTimer;
    bool m_dragging = false;
    /// Shift went down without a selection: the anchor is at the cursor.
    bool m_anchorSet = false;
    int m_wheelRest = 0;
    bool m_updatingScrollBar = false;
    ZQTextViewerEvents* m_events = nullptr;
};
