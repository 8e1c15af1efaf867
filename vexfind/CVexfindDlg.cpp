/*
 * Runs the search dialog. OnOK checks the pattern, folder and tray, empties the tray and starts
 * the search, then a timer polls its progress every kPollMs until FinishSearch takes the result.
 * While a search runs, m_searching is set, the input controls are disabled, and reject pauses the
 * search to ask whether to abort it. Answers from the file manager arrive later through callbacks
 * tagged with m_searchNumber, so one about an earlier search is ignored. Pattern history and the
 * tray text are loaded when the dialog opens and saved by done on every close.
 */
#include "vexfind/CVexfindDlg.h"

#include "common/ZQFileUtil.h"
#include "filelist/virtual/ZQTrayFile.h"
#include "platform/FileApi.h"
#include "platform/VolumeApi.h"
#include "vexfind/core/ZQSearchFolder.h"
#include "vexfind/core/ZQSearchHistory.h"
#include "vexfind/core/ZQSearchWalk.h"
#include "vexfind/core/ZQTrayTarget.h"
#include "vexfind/ZQFileManagerLink.h"
#include "vexfind/ZQVexfindPrompts.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

/// Room for a path in the text boxes, in pixels.
constexpr int kMinimumTextWidth = 400;

/// How many unwritten paths the report lists by name.
constexpr std::size_t kListedUnwritten = 10;
/// How many unreadable folders the result line names.
constexpr std::size_t kNamedUnreadable = 3;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Std(const QString& text)
{
    return text.toStdString();
}

// A buddy lets the label's & mnemonic move focus to that control.
QLabel* Label(const QString& text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

}  // namespace

CVexfindDlg::CVexfindDlg(const std::string& folder, ZQFileManagerLink& manager, ZQVexfindPrompts& prompts,
                         QWidget* parent)
    : QDialog(parent), m_manager(manager), m_prompts(prompts), m_startFolder(folder)
{
    setWindowTitle(QStringLiteral("ファイル検索(COMアドイン対応版)"));
    // The program's one window: it can be minimised, but keeps the size
    // its controls need. Spelled out, as a window manager decorates a
    // dialog without a parent like a main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The controls must exist before OnInitDialog fills them from the saved history.
    BuildControls();
    // The timer is only started by OnOK and only stopped by FinishSearch.
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    OnInitDialog();
}

CVexfindDlg::~CVexfindDlg() = default;

void CVexfindDlg::BuildControls()
{
    m_pattern = new QComboBox;
    m_pattern->setEditable(true);
    // Enter in the editable box adds nothing to the list; the history order comes from
    // PromotePattern alone.
    m_pattern->setInsertPolicy(QComboBox::NoInsert);
    // A pattern is searched as typed: completing it from the history would
    // put letters in that were never typed and take the first Enter.
    m_pattern->setCompleter(nullptr);
    m_folder = new QLineEdit;
    m_browseFolder = new QPushButton(QStringLiteral("参照(&R)"));
    m_subfolders = new QCheckBox(QStringLiteral("サブディレクトリも検索(&B)"));
    m_trayText = new QLineEdit;
    m_browseTray = new QPushButton(QStringLiteral("参照(&E)"));
    m_searchButton = new QPushButton(QStringLiteral("検索(&S)"));
    m_closeButton = new QPushButton(QStringLiteral("終了(&X)"));
    m_status = new QPlainTextEdit;
    m_status->setReadOnly(true);
    NameControls();
    // The status box is capped at four text lines so the fixed-size dialog does not grow with its
    // text.
    m_status->setMaximumHeight(m_status->fontMetrics().lineSpacing() * 4);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(QStringLiteral("・検索するファイル(&F)"), m_pattern), 0, 0);
    grid->addWidget(Label(QStringLiteral("（ワイルドカードで指定）")), 0, 1);
    grid->addWidget(m_pattern, 1, 0, 1, 2);
    grid->addWidget(Label(QStringLiteral("・検索するディレクトリ(&D)"), m_folder), 2, 0, 1, 2);
    grid->addWidget(m_folder, 3, 0, 1, 2);
    grid->addWidget(m_browseFolder, 3, 2);
    grid->addWidget(m_subfolders, 4, 0, 1, 2);
    grid->addWidget(Label(QStringLiteral("・検索結果を出力するファイルトレイ(&T)"), m_trayText), 5, 0, 1, 2);
    grid->addWidget(m_trayText, 6, 0, 1, 2);
    grid->addWidget(m_browseTray, 6, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(0, kMinimumTextWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // As the default button it makes Enter in any box run OnOK.
    m_searchButton->setDefault(true);
    connect(m_searchButton, &QPushButton::clicked, this, [this] { OnOK(); });
    // The close button and Escape both end in reject, which asks first while a search runs.
    connect(m_closeButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_browseFolder, &QPushButton::clicked, this, [this] { OnBrowseDirectory(); });
    connect(m_browseTray, &QPushButton::clicked, this, [this] { OnBrowseTray(); });
}

// The ids the dialog's controls have always had, as object names, so that
// scripts and tests find them the way they find every other dialog's.
void CVexfindDlg::NameControls()
{
    const std::pair<QWidget*, int> controls[] = {{m_pattern, 1480},     {m_folder, 1092},   {m_browseFolder, 1093},
                                                 {m_subfolders, 1094},  {m_trayText, 1000}, {m_browseTray, 1001},
                                                 {m_searchButton, 1},   {m_closeButton, 2}, {m_status, 1003}};
    // Each control gets "id" followed by its number, e.g. the search button becomes "id1".
    for (const auto& [control, id] : controls)
        control->setObjectName(QStringLiteral("id%1").arg(id));
}

void CVexfindDlg::OnInitDialog()
{
    for (const std::string& pattern : ZQSearchHistory::LoadPatterns())
        m_pattern->addItem(Text(pattern));
    // The lambda runs only when no tray was saved, so only then is the file manager asked for its
    // settings folder.
    m_tray = ZQTrayTarget::Initial(ZQSearchHistory::LoadTray(), [this] { return m_manager.GetUserHome(); });
    m_trayText->setText(Text(m_tray.GetText()));
    m_folder->setText(Text(m_startFolder));
    // Subfolders are searched by default at every opening; SaveHistory does not keep this
    // checkbox.
    m_subfolders->setChecked(true);
    m_pattern->setFocus();
}

void CVexfindDlg::OnOK()
{
    // OnOK is public, so this guard keeps a second search from starting over a running one.
    if (m_searching)
        return;
    const QString pattern = m_pattern->currentText();
    // Each match is the walked folder joined with a name found in it.
    if (!ZQSearchWalk::IsNamePattern(Std(pattern))) {
        m_prompts.Warn(this, pattern.isEmpty()
                                 ? QStringLiteral("検索するファイルを指定してください")
                                 : QStringLiteral("検索するファイル「%1」にはディレクトリを含められません。\n"
                                                  "ファイル名だけを指定し、ディレクトリは「検索するディレクトリ」に指定してください")
                                       .arg(pattern));
        m_pattern->setFocus();
        return;
    }
    // The checks run pattern, folder, tray in that order; each failure warns, focuses the box at
    // fault and leaves m_tray and the search state untouched.
    const std::string folder = ZQSearchFolder::FromTyped(Std(m_folder->text()), m_startFolder);
    if (!CheckFolder(folder)) {
        m_folder->setFocus();
        return;
    }
    const ZQPath tray = ZQTrayTarget::FromTyped(Std(m_trayText->text()), m_startFolder);
    // PrepareTray empties the file when it returns true; it is the last check, so once a tray is
    // emptied the search always starts.
    if (!PrepareTray(tray)) {
        m_trayText->setFocus();
        return;
    }
    m_tray = tray;
    m_searching = true;
    // The number is raised before WhenNotReached captures it, so the answers for this search carry
    // the new value.
    ++m_searchNumber;
    m_notReached = false;
    // The tray was just saved empty, so the current pane shows it filling as the search writes
    // matches.
    m_manager.ShowInCurrentPane(m_tray.GetText(), WhenNotReached());
    EnableControls(false);
    // The close button stays enabled during the search, so focus goes there for Escape or a click
    // to abort.
    m_closeButton->setFocus();
    PromotePattern(pattern);

    ZQSearchRequest request;
    request.folder = folder;
    request.pattern = Std(pattern);
    request.subfolders = m_subfolders->isChecked();
    request.tray = m_tray;
    m_fileSearch.Start(std::move(request));
    // Shown at once, so that the status does not keep the previous result until the first tick,
    // kPollMs later.
    ShowProgress(m_fileSearch.GetProgress());
    m_timer.start();
}

bool CVexfindDlg::CheckFolder(const std::string& folder)
{
    // Every match is the walked folder joined with a name: only a full
    // path gives tray lines the file manager can show.
    if (!ZQPath(folder).IsAbsolute()) {
        // When the box is empty, the start folder is the one named in the warning.
        const QString shown = m_folder->text().isEmpty() ? Text(m_startFolder) : m_folder->text();
        m_prompts.Warn(this, QStringLiteral("検索するディレクトリ「%1」は、どのドライブにもありません").arg(shown));
        return false;
    }
    const plat::DWORD attributes = plat::GetFileAttributes(folder);
    // A missing folder fails on the invalid value; an existing plain file fails on the directory
    // bit.
    if (attributes == plat::INVALID_FILE_ATTRIBUTES || (attributes & plat::FILE_ATTRIBUTE_DIRECTORY) == 0) {
        m_prompts.Warn(this, QStringLiteral("検索するディレクトリ「%1」がありません").arg(Text(folder)));
        return false;
    }
    return true;
}

bool CVexfindDlg::PrepareTray(const ZQPath& tray)
{
    // kNoFile refuses and kOtherFile needs the user's consent; a missing file or an existing tray
    // goes straight on to be emptied.
    switch (ZQTrayTarget::Examine(tray)) {
    case ZQTrayTarget::Kind::kNoFile:
        m_prompts.Warn(this, Text("「" + tray.GetText() + "」は通常のファイルではないため、ファイルトレイにできません"));
        return false;
    case ZQTrayTarget::Kind::kOtherFile:
        if (!m_prompts.Ask(this, Text("「" + tray.GetText() +
                                      "」はファイルトレイではありません。\n空にして検索結果を書き込みますか？")))
            return false;
        break;
    case ZQTrayTarget::Kind::kNone:
    case ZQTrayTarget::Kind::kTray:
        break;
    }
    // Saving an empty list creates the tray or empties it; a failure here is reported as an
    // invalid file name.
    if (ZQTrayFile::Save(tray, {}))
        return true;
    m_prompts.Warn(this, QStringLiteral("ファイルトレイのファイル名が、無効なファイル名です"));
    return false;
}

ZQFileManagerLink::Answered CVexfindDlg::WhenNotReached()
{
    // The QPointer becomes null when the dialog is destroyed, so an answer arriving after that
    // does nothing; the number is copied now, not read when the answer comes.
    return [dialog = QPointer<CVexfindDlg>(this), number = m_searchNumber](bool reached) {
        if (dialog && !reached)
            dialog->NotReached(number);
    };
}

void CVexfindDlg::NotReached(int number)
{
    // For example, a RefreshList answer from search 3 that arrives after search 4 has started is
    // dropped here.
    if (number != m_searchNumber)
        return;
    // While the search runs the status shows its progress: the end says it.
    if (m_searching)
        m_notReached = true;
    else
        ShowNotShown();
}

void CVexfindDlg::EnableControls(bool enable)
{
    // m_closeButton is left out so that the user can still abort a running search.
    for (QWidget* control : std::initializer_list<QWidget*>{m_pattern, m_folder, m_browseFolder, m_subfolders,
                                                           m_trayText, m_browseTray, m_searchButton})
        control->setEnabled(enable);
}

void CVexfindDlg::PromotePattern(const QString& pattern)
{
    std::vector<std::string> patterns;
    for (int index = 0; index < m_pattern->count(); ++index)
        patterns.push_back(Std(m_pattern->itemText(index)));
    ZQSearchHistory::Promote(patterns, Std(pattern));
    // The box is rebuilt from the promoted list; clear() drops the edit text, so index 0 is
    // selected to show an entry again.
    m_pattern->clear();
    for (const std::string& entry : patterns)
        m_pattern->addItem(Text(entry));
    m_pattern->setCurrentIndex(0);
}

void CVexfindDlg::OnTimer()
{
    const ZQSearchProgress progress = m_fileSearch.GetProgress();
    // A search that has ended, on its own or after Abort, is finished on the next tick.
    if (progress.running)
        ShowProgress(progress);
    else
        FinishSearch();
}

void CVexfindDlg::ShowProgress(const ZQSearchProgress& progress)
{
    m_status->setPlainText(QStringLiteral("検索中(%1件ヒット)...").arg(progress.hits) + Text(progress.folder));
}

void CVexfindDlg::FinishSearch()
{
    // Stopped first so that no later tick runs FinishSearch a second time.
    m_timer.stop();
    // Waits for the search thread, so that the progress read next is final.
    m_fileSearch.Wait();
    const ZQSearchProgress progress = m_fileSearch.GetProgress();
    // Cleared before ShowNotShown and the RefreshList answers, so from now on NotReached appends
    // the note directly instead of setting m_notReached.
    m_searching = false;
    EnableControls(true);
    if (progress.hits != 0)
        m_closeButton->setFocus();
    else
        m_pattern->setFocus();

    // For example, 3 hits give the count line followed by the tray path; 0 hits give the count
    // line alone, then any unreadable note.
    QString status = QStringLiteral("検索結果：%1件\n").arg(progress.hits);
    if (progress.hits != 0)
        status += Text(m_tray.GetText());
    status += UnreadableNote(progress.unreadable);
    m_status->setPlainText(status);
    // The note is appended after the result text is set, because setPlainText above would
    // otherwise erase it.
    if (m_notReached)
        ShowNotShown();
    // The file manager reads a large tray for a while: the dialog is done
    // with this search without waiting for it.
    for (int pane = 0; pane < 2; ++pane)
        m_manager.RefreshList(pane, WhenNotReached());
    // The modal warnings come last, after the status already shows the outcome.
    if (!progress.failure.empty())
        m_prompts.Warn(this, QStringLiteral("検索を続けられませんでした。\n") + Text(progress.failure));
    ReportUnwritten(progress);
}

QString CVexfindDlg::UnreadableNote(const std::vector<std::string>& folders)
{
    if (folders.empty())
        return {};
    // For example, with five folders the count is 5, the first three are named with "、" between
    // them, and "…" follows.
    QString note = QStringLiteral("\n読めないため検索しなかったディレクトリ(%1件)：").arg(folders.size());
    const std::size_t named = std::min(folders.size(), kNamedUnreadable);
    for (std::size_t index = 0; index < named; ++index)
        note += (index == 0 ? QString() : QStringLiteral("、")) + Text(folders[index]);
    if (named < folders.size())
        note += QStringLiteral("…");
    return note;
}

void CVexfindDlg::ShowNotShown()
{
    const QString note = QStringLiteral("zqyに接続できないため、結果をペインに表示できませんでした");
    // One search can get up to three answers (ShowInCurrentPane and two RefreshList), and this
    // check keeps the note from appearing more than once.
    if (!m_status->toPlainText().endsWith(note))
        m_status->setPlainText(m_status->toPlainText() + QStringLiteral("\n") + note);
}

void CVexfindDlg::ReportUnwritten(const ZQSearchProgress& progress)
{
    if (progress.unwritten.empty())
        return;
    QString text = QStringLiteral("次の%1件をファイルトレイ「%2」に書き込めませんでした。")
                       .arg(progress.unwritten.size())
                       .arg(Text(m_tray.GetText()));
    // For example, 12 unwritten paths are all counted, 10 are listed, then a line with "…"
    // follows.
    const std::size_t listed = std::min(progress.unwritten.size(), kListedUnwritten);
    for (std::size_t index = 0; index < listed; ++index)
        text += QStringLiteral("\n") + Text(progress.unwritten[index]);
    if (listed < progress.unwritten.size())
        text += QStringLiteral("\n…");
    m_prompts.Warn(this, text);
}

void CVexfindDlg::reject()
{
    if (!m_searching) {
        QDialog::reject();
        return;
    }
    // The walk stands still while the user decides, so that what is
    // reported after はい is what was found when the question came.
    m_fileSearch.Pause();
    const bool abort = m_prompts.Ask(this, QStringLiteral("検索を中断しますか？"));
    // A search that reached its end before the pause was finished while
    // the question was open.
    if (!m_searching)
        return;
    if (!abort) {
        // Lets the walk go on from where Pause held it.
        m_fileSearch.Resume();
        return;
    }
    // The walk ends at its next name; the dialog is done with the search
    // at once, so that the next Escape closes it.
    m_fileSearch.Abort();
    // FinishSearch waits for the thread to stop, then reports the counts found up to that point.
    FinishSearch();
}

void CVexfindDlg::done(int result)
{
    // QDialog's reject and accept both end here, so the history is saved on every close, Escape
    // included.
    SaveHistory();
    QDialog::done(result);
}

void CVexfindDlg::OnBrowseDirectory()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("ファイル検索ディレクトリ"),
                                                             Text(plat::ToHost(Std(m_folder->text()))));
    if (chosen.isEmpty())
        return;
    const std::string folder = plat::FromHost(Std(chosen));
    // An empty conversion result leaves the box as it was.
    if (!folder.empty())
        m_folder->setText(Text(folder));
}

void CVexfindDlg::OnBrowseTray()
{
    QFileDialog dialog(this, QStringLiteral("検索結果出力先ファイルトレイ選択"));
    // AcceptOpen with AnyFile lets the user pick a name that does not exist yet, with no overwrite
    // question; a typed name without a suffix gets FTR.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("FTR"));
    dialog.setNameFilters({QStringLiteral("ファイルトレイ (*.FTR *.ftr)"), QStringLiteral("全てのファイル (*)")});
    dialog.selectFile(Text(plat::ToHost(Std(m_trayText->text()))));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string tray = plat::FromHost(Std(dialog.selectedFiles().constFirst()));
    if (!tray.empty())
        m_trayText->setText(Text(tray));
}

void CVexfindDlg::keyPressEvent(QKeyEvent* event)
{
    // Only a bare F1 opens help; every other key, Escape and Enter included, goes to QDialog's own
    // handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CVexfindDlg::OnHelp()
{
    const std::string page = GetModuleDir().GetText() + "\\hlp\\vexfind.htm";
    // The desktop's opener says nothing about a page that is not there.
    if (plat::GetFileAttributes(page) == plat::INVALID_FILE_ATTRIBUTES) {
        m_prompts.Warn(this, Text("ヘルプのページがありません: " + page));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(Text(plat::ToHost(page))));
}

void CVexfindDlg::SaveHistory()
{
    // Saves the combo's entries in their current order, and the tray box's text as typed rather
    // than the resolved m_tray.
    std::vector<std::string> patterns;
    for (int index = 0; index < m_pattern->count(); ++index)
        patterns.push_back(Std(m_pattern->itemText(index)));
    ZQSearchHistory::SavePatterns(patterns);
    ZQSearchHistory::SaveTray(Std(m_trayText->text()));
}
