/*
 * Holds the fixed list of commands, each with an id, a group number and two texts, and the names
 * of the sixteen groups. It looks entries up by id, by group and by list text. A group number in
 * an entry indexes kGroups, so an entry with group 3 belongs to the group named by kGroups[3].
 * GroupCommands takes the first run of entries with the asked group, so each group's entries must
 * stand next to each other in kCommands. Every lookup is a linear scan over a constant array, and
 * every returned span or pointer refers to that static storage.
 */
#include "common/commands/ZQCommandTable.h"

#include <algorithm>
#include <array>

namespace {

// Index i names group i as the entries number them. Index 0 is the group holding only kCmdNothing.
// A name left out of this initializer would be an empty view, since std::array value-initializes
// the rest.
constexpr std::array<std::string_view, 16> kGroups = {
    "(なし)", "カーソル移動", "マーク", "ファイル操作", "ディレクトリ移動", "タブ", "ドライブ移動", "編集",
    "並び順の編集", "実行", "ツール", "表示", "ポップアップ", "ウィンドウ制御", "設定", "その他",
};

// Runs of numbered commands spelled out, so that every entry is a literal.
constexpr int Jump(int n)
{
    // One-based: Jump(1) is kCmdJumpDirectory1 and Jump(9) is kCmdJumpDirectory1 + 8. This relies
    // on the nine jump ids being consecutive.
    return kCmdJumpDirectory1 + n - 1;
}

constexpr int Drive(char letter)
{
    // Drive('A') is kCmdDriveA and Drive('Z') is kCmdDriveA + 25. It relies on the drive ids being
    // consecutive in letter order and is only given upper-case letters here.
    return kCmdDriveA + (letter - 'A');
}

constexpr int App(int n)
{
    // Zero-based, unlike Jump: App(0) is kCmdRegisteredApp0 itself and App(9) is
    // kCmdRegisteredApp0 + 9.
    return kCmdRegisteredApp0 + n;
}

// The order here is the order All and GroupCommands give back. If an entry is moved outside its
// group's run, GroupCommands stops at the first foreign entry and the rest of that group is cut
// off. Find and FindByListText return the first match, so a repeated id or list text would hide
// every later entry that has it. The kNoGroup entries at the end stay outside every group list.
constexpr ZQCommandInfo kCommands[] = {
    // (なし)
    {kCmdNothing, 0, "(未割り当て)", "何もしない"},
    // カーソル移動
    {kCmdCursorUp, 1, "上へ", "csr上"},
    {kCmdCursorDown, 1, "下へ", "csr下"},
    {kCmdCursorLeft, 1, "左へ", "csr左"},
    {kCmdCursorRight, 1, "右へ", "csr右"},
    {kCmdPageUp, 1, "前ページへ", "pageup"},
    {kCmdPageDown, 1, "次ページへ", "pagedown"},
    {kCmdListTop, 1, "リストの先頭へ", "list先頭"},
    {kCmdPageTop, 1, "ページ内の先頭へ", "page先頭"},
    {kCmdListEnd, 1, "リストの末尾", "list末尾"},
    {kCmdPageEnd, 1, "ページ内の末尾へ", "page末尾"},
    {kCmdNextPane, 1, "次ペインへ", "次ペイン移動"},
    {kCmdPreviousPane, 1, "前ペインへ", "前ペイン移動"},
    {kCmdIncrementalSearch, 1, "インクリメンタル サーチ", "インクリメンタル サーチ(&S)..."},
    // マーク
    {kCmdToggleMark, 2, "マークを付ける／外す", "mark"},
    {kCmdMarkAll, 2, "全選択／全解除", "全選択/全解除(&A)"},
    {kCmdInvertMarks, 2, "全選択反転", "全選択反転(&V)"},
    {kCmdMarkByWildcard, 2, "ワイルドカードによるマーク", "ワイルドカードによるマーク(&K)..."},
    // ファイル操作
    {kCmdViewFile, 3, "ファイル閲覧", "ファイル閲覧\tEnter"},
    {kCmdEditFile, 3, "ファイル編集", "ファイル編集\tShift+Enter"},
    {kCmdOpenWithOther, 3, "その他の関連付け", "その他の関連付け(&S)\tCtrl+Enter"},
    {kCmdViewWithTextViewer, 3, "標準テキストビューワで強制閲覧", "標準テキストビューワで閲覧(&V)"},
    {kCmdEditWithTextEditor, 3, "標準テキストエディタで強制編集", "標準テキストエディタで編集(&E)"},
    {kCmdCopy, 3, "ファイルコピー", "コピー(&C)"},
    {kCmdCopyToOther, 3, "反対窓にファイルコピー", "反対にコピー"},
    {kCmdMove, 3, "ファイル移動", "移動(&M)"},
    {kCmdMoveToOther, 3, "反対窓にファイル移動", "反対に移動"},
    {kCmdDelete, 3, "削除", "削除(&D)"},
    {kCmdRecycle, 3, "ごみ箱に入れる", "ごみ箱に入れる(&B)"},
    {kCmdRename, 3, "名前の変更", "名前の変更(&N)"},
    {kCmdAttributes, 3, "属性の変更", "属性の変更(&A)"},
    {kCmdTimestamp, 3, "タイムスタンプ変更", "タイムスタンプ変更(&T)"},
    {kCmdVolumeLabel, 3, "ボリュームラベル変更", "ボリュームラベル変更(&V)..."},
    {kCmdCompress, 3, "書庫作成", "書庫作成(&P)"},
    {kCmdCompressToOther, 3, "反対窓に書庫作成", "反対窓に書庫作成"},
    {kCmdExtract, 3, "書庫解凍", "書庫解凍(&U)"},
    {kCmdExtractToOther, 3, "反対窓に書庫を解凍", "反対窓に書庫を解凍"},
    {kCmdExtractToFolder, 3, "書庫名のディレクトリを作成して解凍", "書庫名のディレクトリを作成して解凍"},
    {kCmdExtractToFolderInOther, 3, "反対窓に書庫名のDIRを作成して解凍", "反対窓に書庫名のDIRを作成して解凍"},
    {kCmdNewFile, 3, "ファイル作成", "ファイル作成(&F)"},
    {kCmdNewFileTray, 3, "ファイルトレイ作成", "ファイルトレイ作成(&R)"},
    {kCmdMakeDirectory, 3, "ディレクトリ作成", "ディレクトリ作成(&D)"},
    {kCmdCreateShortcuts, 3, "ショートカット作成", "ショートカット作成(&S)"},
    {kCmdCreateShortcutsInOther, 3, "反対窓にショートカット作成", "反対にショートカット"},
    {kCmdSelfExtracting, 3, "LZH自己展開形式作成・復元", "LZH自己展開形式作成・復元(&Z)..."},
    {kCmdIshConvert, 3, "ISHファイル作成", "ISHファイル作成(&H)..."},
    // ディレクトリ移動
    {kCmdHistoryBack, 4, "ヒストリ内を１つ戻る", "前のディレクトリに戻る"},
    {kCmdHistoryForward, 4, "ヒストリ内を１つ進む", "次のディレクトリに進む"},
    {kCmdDirectoryHistory, 4, "ヒストリ表示", "ディレクトリヒストリ(&H)..."},
    {kCmdRootDirectory, 4, "ルートディレクトリへ", "rootdir"},
    {kCmdParentDirectory, 4, "親ディレクトリへ", "親ディレクトリ"},
    {kCmdTreeSelect, 4, "ツリー表示", "ツリー表示(&T)..."},
    {kCmdSystemFolder, 4, "システムフォルダ", "システムフォルダ(&S)..."},
    {kCmdJumpDirectory, 4, "ジャンプ ディレクトリ", "ジャンプ ディレクトリ(&J)..."},
    {Jump(1), 4, "よく使うディレクトリ1", "Dir1"},
    {Jump(2), 4, "よく使うディレクトリ2", "Dir2"},
    {Jump(3), 4, "よく使うディレクトリ3", "Dir3"},
    {Jump(4), 4, "よく使うディレクトリ4", "Dir4"},
    {Jump(5), 4, "よく使うディレクトリ5", "Dir5"},
    {Jump(6), 4, "よく使うディレクトリ6", "Dir6"},
    {Jump(7), 4, "よく使うディレクトリ7", "Dir7"},
    {Jump(8), 4, "よく使うディレクトリ8", "Dir8"},
    {Jump(9), 4, "よく使うディレクトリ9", "Dir9"},
    {kCmdDirectInput, 4, "ディレクトリ直接入力", "ディレクトリ直接入力(&D)..."},
    {kCmdCursorFolderHere, 4, "フォーカス窓をカーソルの指すdirに移動", "現窓をカーソルの指すdirに移動"},
    {kCmdCursorFolderInOther, 4, "反対窓をカーソルの指すdirに移動", "反対窓をカーソルの指すdirに移動"},
    {kCmdAlignToFirstPane, 4, "上/左のディレクトリに揃える", "pane1のdirに移動"},
    {kCmdAlignToSecondPane, 4, "下/右のディレクトリに揃える", "pane2のdirに移動"},
    {kCmdSwapPanes, 4, "窓入れ替え", "ペイン入れ替え"},
    // タブ
    {kCmdNewTab, 5, "新しいタブを作成", "新しいタブを作成(&N)"},
    {kCmdDuplicateTab, 5, "タブをコピー", "タブをコピー(&C)"},
    {kCmdCloseTab, 5, "タブをクローズ", "タブをクローズ(&W)"},
    {kCmdPreviousTab, 5, "前のタブへ", "前のタブへ(&B)"},
    {kCmdNextTab, 5, "次のタブへ", "次のタブへ(&F)"},
    {kCmdMoveTabLeft, 5, "タブを前へ移動", "タブを前へ移動"},
    {kCmdMoveTabRight, 5, "タブを次へ移動", "タブを次へ移動"},
    {kCmdMoveTabToOtherPane, 5, "タブを反対ペインへ移動", "タブを反対窓へ移動"},
    // ドライブ移動
    {kCmdChangeDrive, 6, "ドライブ変更", "ドライブ変更(&L)..."},
    {Drive('A'), 6, "A:", "A:"},
    {Drive('B'), 6, "B:", "B:"},
    {Drive('C'), 6, "C:", "C:"},
    {Drive('D'), 6, "D:", "D:"},
    {Drive('E'), 6, "E:", "E:"},
    {Drive('F'), 6, "F:", "F:"},
    {Drive('G'), 6, "G:", "G:"},
    {Drive('H'), 6, "H:", "H:"},
    {Drive('I'), 6, "I:", "I:"},
    {Drive('J'), 6, "J:", "J:"},
    {Drive('K'), 6, "K:", "K:"},
    {Drive('L'), 6, "L:", "L:"},
    {Drive('M'), 6, "M:", "M:"},
    {Drive('N'), 6, "N:", "N:"},
    {Drive('O'), 6, "O:", "O:"},
    {Drive('P'), 6, "P:", "P:"},
    {Drive('Q'), 6, "Q:", "Q:"},
    {Drive('R'), 6, "R:", "R:"},
    {Drive('S'), 6, "S:", "S:"},
    {Drive('T'), 6, "T:", "T:"},
    {Drive('U'), 6, "U:", "U:"},
    {Drive('V'), 6, "V:", "V:"},
    {Drive('W'), 6, "W:", "W:"},
    {Drive('X'), 6, "X:", "X:"},
    {Drive('Y'), 6, "Y:", "Y:"},
    {Drive('Z'), 6, "Z:", "Z:"},
    // 編集
    {kCmdClipboardCut, 7, "切り取り(クリップボードへ)", "切り取り(&T)\t(クリップボードへ)"},
    {kCmdClipboardCopy, 7, "コピー(クリップボードへ)", "コピー(&C)\t(クリップボードへ)"},
    {kCmdPaste, 7, "貼り付け(クリップボードから)", "貼り付け(&P)\t(クリップボードから)"},
    {kCmdCopyNames, 7, "ファイル名のコピー", "ファイル名のコピー(&N)"},
    {kCmdCopyFileInfo, 7, "詳細なファイル名コピー", "詳細なファイル名コピー(&E)"},
    // 並び順の編集
    {kCmdTemporarySort, 8, "一時的なソート", "一時的なソート(&S)..."},
    {kCmdPushToStack, 8, "ファイルをスタックに乗せる", "ファイルをスタックへ"},
    {kCmdPopFromStack, 8, "ファイルをスタックから戻す", "pop"},
    {kCmdSortByName, 8, "ファイル名でソート", "ファイル名ソート"},
    {kCmdSortByExtension, 8, "拡張子でソート", "拡張子"},
    {kCmdSortBySize, 8, "サイズでソート", "サイズ"},
    {kCmdSortByCreationTime, 8, "作成時刻でソート", "c_time"},
    {kCmdSortByAccessTime, 8, "アクセス時刻でソート", "a_time"},
    {kCmdSortByWriteTime, 8, "修正時刻でソート", "m_time"},
    {kCmdNoSort, 8, "ソートなし", "none"},
    {kCmdSortWrite, 8, "ソート結果書き込み", "ソート結果書き込み(&W)"},
    // 実行
    {kCmdDosPrompt, 9, "DOSプロンプト", "DOSプロンプト/コンソール(&D)..."},
    {kCmdRunRegisteredApp, 9, "登録アプリケーション実行", "登録アプリケーション実行(&X)..."},
    {App(0), 9, "登録アプリ0番実行", "app0"},
    {App(1), 9, "登録アプリ1番実行", "app1"},
    {App(2), 9, "登録アプリ2番実行", "app2"},
    {App(3), 9, "登録アプリ3番実行", "app3"},
    {App(4), 9, "登録アプリ4番実行", "app4"},
    {App(5), 9, "登録アプリ5番実行", "app5"},
    {App(6), 9, "登録アプリ6番実行", "app6"},
    {App(7), 9, "登録アプリ7番実行", "app7"},
    {App(8), 9, "登録アプリ8番実行", "app8"},
    {App(9), 9, "登録アプリ9番実行", "app9"},
    {kCmdExecHistory, 9, "実行ヒストリ", "実行ヒストリ(&E)..."},
    {kCmdRunByFileName, 9, "ファイル名を指定して実行", "ファイル名を指定して実行(&R)..."},
    // ツール
    {kCmdFileSearch, 10, "ファイル検索", "ファイル検索(&F)..."},
    {kCmdTreeProgramToggle, 10, "シェル・ツリー起動/終了", "シェル・ツリー起動・終了(&D)"},
    {kCmdTreeProgramActivate, 10, "シェル・ツリー起動/フォーカス", "シェル・ツリー起動/フォーカス"},
    {kCmdConnectNetworkDrive, 10, "ネットワークドライブ割り当て", "ネットワークドライブ割り当て(&A)..."},
    {kCmdDisconnectNetworkDrive, 10, "ネットワークドライブ切断", "ネットワークドライブ切断(&T)..."},
    {kCmdDirectorySize, 10, "サブディレクトリの容量", "サブディレクトリの容量(&C)..."},
    // 表示
    {kCmdDisplayMask, 11, "ファイルマスク指定", "ファイルマスク指定(&Y)..."},
    {kCmdDriveInformation, 11, "ドライブ情報", "ドライブ情報(&V)..."},
    {kCmdRefresh, 11, "最新の情報に更新", "最新の情報に更新(&R) "},
    {kCmdShowReportLeft, 11, "実行レポート(左)表示", "&1.実行レポート(左)表示"},
    {kCmdShowReportRight, 11, "実行レポート(右)表示", "&2.実行レポート(右)表示"},
    {kCmdNameWidthDown, 11, "ファイル表示幅減", "ファイル文字数減"},
    {kCmdNameWidthUp, 11, "ファイル表示幅増", "ファイル文字数増"},
    {kCmdExtWidthDown, 11, "拡張子幅減", "拡張子減"},
    {kCmdExtWidthUp, 11, "拡張子幅増", "拡張子増"},
    {kCmdShowAllColumns, 11, "ファイル名＋サイズ長＋時間＋属性", "ファイル名＋サイズ長＋時間＋属性"},
    {kCmdShowShortSizeAndTime, 11, "ファイル名＋サイズ短＋時間", "ファイル名＋サイズ短＋時間"},
    {kCmdShowShortSize, 11, "ファイル名＋サイズ短", "ファイル名＋サイズ短"},
    {kCmdShowNameOnly, 11, "ファイル名のみ表示", "ファイル名のみ表示"},
    {kCmdCycleNameColumns, 11, "ファイル名長短切替", "ファイル名長短切替"},
    {kCmdCycleSizeMode, 11, "サイズ表示切替", "サイズ表示切替"},
    {kCmdCycleTimeColumns, 11, "タイムスタンプ表示切替", "タイムスタンプ表示切替"},
    // ポップアップ
    {kCmdContextMenu, 12, "コンテキストメニュー", "ctxtmenu"},
    {kCmdSendToMenu, 12, "送るメニュー", "送る"},
    {kCmdNewMenu, 12, "新規作成メニュー", "新規作成"},
    {kCmdShellContextMenu, 12, "シェル コンテキスト メニュー", "シェル コンテキスト メニュー(&H)..."},
    {kCmdProperties, 12, "プロパティ", "プロパティ(&R)...\tALT+Enter"},
    // ウィンドウ制御
    {kCmdSplitBarMove, 13, "スプリットバー移動", "スプリットバー移動(&B)"},
    {kCmdSplitBarDecrease, 13, "スプリットバーを左/上へ", "spbar減少"},
    {kCmdSplitBarIncrease, 13, "スプリットバーを右/下へ", "spbar増加"},
    {kCmdEnlargeWindow, 13, "ウィンドウ段階拡大", "拡大"},
    {kCmdShrinkWindow, 13, "ウィンドウ段階縮小", "縮小"},
    {kCmdToggleDirToolBar, 13, "ディレクトリ移動ツールバーON/OFF", "ディレクトリ移動(&D)"},
    {kCmdToggleJumpToolBar, 13, "よく使うディレクトリツールバーON/OFF", "よく使うディレクトリ(&F)"},
    {kCmdToggleSortToolBar, 13, "一時ソートツールバーON/OFF", "一時ソート(&S)"},
    {kCmdToggleDisplayToolBar, 13, "表示内容ツールバーON/OFF", "表示内容(&C)"},
    {kCmdToggleEditToolBar, 13, "編集ツールバーON/OFF", "編集(&E)"},
    {kCmdToggleStatusBar, 13, "ステータスバーON/OFF", "ステータスバー(&S)"},
    // 設定
    {kCmdExtensionSettings, 14, "拡張子の設定", "拡張子の設定(&X)..."},
    {kCmdScreenSettings, 14, "画面表示設定", "画面表示設定(&S)..."},
    {kCmdDriveSortSettings, 14, "ドライブ別自動ソート設定", "ドライブ別自動ソート設定(&A)..."},
    {kCmdEnvironmentFile, 14, "環境変数設定", "環境変数設定(&R)..."},
    {kCmdDllSettings, 14, "使用するDLLと設定", "使用するDLLと設定(&Y)..."},
    {kCmdTextEditorSettings, 14, "標準テキストエディタ設定", "標準テキストエディタ設定(&E)..."},
    {kCmdTextViewerSettings, 14, "標準テキストビューワ設定", "標準テキストビューワ設定(&V)..."},
    {kCmdKeyboardSettings, 14, "キーボードの設定", "キーボードの設定(&K)..."},
    {kCmdMouseSettings, 14, "ドラッグ＆ドロップ設定", ""},
    {kCmdVirtualFolderSettings, 14, "仮想フォルダの使用設定", "仮想フォルダの使用設定(&V)..."},
    {kCmdOtherSettings, 14, "その他の設定", "その他の設定..."},
    // その他
    {kCmdHelpIndex, 15, "ヘルプ目次", "目次(&X)..."},
    {kCmdKeyList, 15, "キー割り当て一覧表示", "キー割り当て一覧(&K)..."},
    {kCmdWebPage, 15, "zq/y Webページを開く", "zq/y Webページへ(&P)..."},
    {kCmdAbout, 15, "バージョン情報表示", "バージョン情報(&A)..."},
    {kCmdExitWithQuestion, 15, "zq/yの確認つき終了", "zq/yの終了(&X)"},
    {kCmdExit, 15, "zq/yの確認なし終了", "終了"},
    // Outside the key-binding list.
    {kCmdEnterKey, kNoGroup, "", ""},
    {kCmdToggleTabLock, kNoGroup, "", "タブのパスを固定(&X)"},
    {kCmdThreadCancel, kNoGroup, "", "ThreadCancel"},
    {kCmdThreadProgress, kNoGroup, "", "Thread進捗Bar更新"},
    {kCmdSplitBarMoved, kNoGroup, "", "SplitBar移動通知"},
    {kCmdRedrawAll, kNoGroup, "", "全window再描画"},
    {kCmdFocusDriveBar0, kNoGroup, "", "alt1"},
    {kCmdFocusDriveBar1, kNoGroup, "", "alt2"},
    {kCmdMarkedRefresh, kNoGroup, "", "mark付refresh"},
    {kCmdCommandThreadEnded, kNoGroup, "", "命令ｽﾚｯﾄﾞ終了通知"},
    {kCmdDriveList, kNoGroup, "", "ドライブ一覧"},
    {kCmdNewSubmenu, kNoGroup, "", "新規作成(&W)"},
    {kCmdSendToSubmenu, kNoGroup, "", "送る(&N)"},
    {kCmdShellContextSubmenu, kNoGroup, "", "シェル コンテキストメニュー"},
    {kCmdPrint, kNoGroup, "", ""},
    {kCmdPrintPreview, kNoGroup, "", ""},
    {kCmdContextHelp, kNoGroup, "", ""},
    {kCmdHelp, kNoGroup, "", ""},
};

}  // namespace

std::span<const ZQCommandInfo> ZQCommandTable::All()
{
    // The whole array in table order, grouped and kNoGroup entries alike. The span points into
    // static storage and stays valid for the life of the program.
    return kCommands;
}

std::span<const std::string_view> ZQCommandTable::Groups()
{
    // Sixteen names, so the group numbers the entries use run from 0 to 15.
    return kGroups;
}

std::span<const ZQCommandInfo> ZQCommandTable::GroupCommands(int group)
{
    // kNoGroup gives an empty list even though those entries sit together at the end of the table.
    if (group == kNoGroup)
        return {};
    auto inGroup = [group](const ZQCommandInfo& info) { return info.group == group; };
    // Example: for group 4, first lands on kCmdHistoryBack and the run ends at kCmdNewTab, the
    // first entry of group 5. For a group no entry has, first is the end of the array and the span
    // is empty.
    const ZQCommandInfo* first = std::find_if(std::begin(kCommands), std::end(kCommands), inGroup);
    // The end bound is searched from first onward, so only the first contiguous run of the group
    // is returned.
    return {first, std::find_if_not(first, std::end(kCommands), inGroup)};
}

const ZQCommandInfo* ZQCommandTable::Find(int id)
{
    // Linear search over every entry, including the kNoGroup ones; the first entry with the id
    // wins.
    auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                              [id](const ZQCommandInfo& info) { return info.id == id; });
    // Null for an id no entry has. Otherwise the pointer points into the static table and stays
    // valid for the life of the program.
    return found == std::end(kCommands) ? nullptr : found;
}

int ZQCommandTable::FindByListText(std::string_view text)
{
    // An empty text answers 0 at once, so an entry whose list text is empty can never be found
    // through this function.
    if (text.empty())
        return 0;
    // Compares the whole text exactly, with case and spacing as written, and returns the id of the
    // first entry that matches.
    for (const ZQCommandInfo& info : kCommands)
        if (info.listText == text)
            return info.id;
    // No match gives 0, the same answer as an empty text.
    return 0;
}
