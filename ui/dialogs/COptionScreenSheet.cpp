/*
 * Builds both sheets. The screen sheet titles each pane's pages by layout, for example "情報欄(上)"
 * when stacked, and adds the common, information and file-list pages in that order. The other
 * sheet holds one reduced file-list page over the caller's record.
 */
#include "ui/dialogs/COptionScreenSheet.h"

COptionScreenSheet::COptionScreenSheet(bool stacked) : ZQPropertySheet(kSheetId, "画面表示設定")
{
    const char* first = stacked ? "(上)" : "(左)";
    const char* second = stacked ? "(下)" : "(右)";
    info[0].title = std::string("情報欄") + first;
    info[1].title = std::string("情報欄") + second;
    view[0].title = std::string("ファイルリスト") + first;
    view[1].title = std::string("ファイルリスト") + second;
    AddPage(&common);
    AddPage(&info[0]);
    AddPage(&info[1]);
    AddPage(&view[0]);
    AddPage(&view[1]);
}

CSelectFileInfoSheet::CSelectFileInfoSheet(FileInfoColumns* record) : ZQPropertySheet(kSheetId, "ファイル情報選択")
{
    page.title = "ファイル情報";
    page.record = record;
    page.reduced = true;
    AddPage(&page);
}
