/*
 * Asks for an archive path with a non-native Qt file dialog that carries an added panel: update or
 * new archive, a format list, and self-extracting and keep-format boxes. DoModal builds the dialog
 * and the panel, Start fills the panel from the profile and the format tables, exec runs the
 * dialog, and Finish reads the panel into newArchive, format and selfExtracting and writes the
 * keep flag and the last format back. Choosing a format in the list rewrites the extension of the
 * typed file name. Panel controls are found by the object name "id" followed by their id, which is
 * how GetDlgItem looks them up.
 */
#include "ui/dialogs/CFilePackDlg.h"

#include "common/ZQPath.h"
#include "common/ZQWinConstants.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "ui/framework/ZQQtUiService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

QWidget* OwnerWindow()
{
    // The topmost modal widget comes first, so the file dialog stacks above any open dialog;
    // otherwise the main window is the parent, or none when there is no service.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    ZQQtUiService* service = ZQQtUiService::Instance();
    return service ? service->GetMainWindow() : nullptr;
}

template <class Widget>
Widget* Named(Widget* widget, int id)
{
    // Id 12, for example, becomes the object name "id12", the name GetDlgItem searches for.
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
}

}  // namespace

CFilePackDlg::CFilePackDlg(const std::string& fileName, const std::string& filter, const std::string& title)
    : m_fileName(fileName), m_filter(filter), m_title(title)
{
}

CFilePackDlg::~CFilePackDlg() = default;

// Splits a "text|pattern|text|pattern||" filter into Qt's "text (pattern)" entries;
// "A|*.EXE|B|*.*||" gives "A (*.EXE)" and "B (*)".
std::vector<std::string> CFilePackDlg::NameFilters(const std::string& filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Only text ending in a bar is collected, so text after the last bar is dropped and a filter
    // without bars yields no parts.
    for (std::size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<std::string> filters;
    // Pairs stop at the first empty description, so the closing "||" ends the list, and an
    // unpaired last part is ignored.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        const std::string pattern = parts[i + 1] == "*.*" ? "*" : parts[i + 1];
        filters.push_back(parts[i] + " (" + pattern + ")");
    }
    return filters;
}

std::string CFilePackDlg::WithFormatExtension(const std::string& name, int index) const
{
    // An index outside the format table leaves the name unchanged.
    if (index < 0 || index >= kFormatCount)
        return name;
    ZQPath path(name);
    path.RemoveExtension();
    path.AddExtension(formatExtensions[index]);
    return path.GetText();
}

QWidget* CFilePackDlg::GetDlgItem(int id) const
{
    return m_panel ? m_panel->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

QComboBox* CFilePackDlg::FormatList() const
{
    return qobject_cast<QComboBox*>(GetDlgItem(kFormatList));
}

int CFilePackDlg::DoModal()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Runs only on the application's thread and only when no run is in progress; otherwise it
    // returns -1 without showing anything.
    if (!app || QThread::currentThread() != app->thread() || m_window)
        return -1;
    // The QPointer shows whether the dialog was destroyed during exec; in that case selectedFiles
    // and Finish are skipped.
    QPointer<QFileDialog> window = new QFileDialog(OwnerWindow(), ToQt(m_title));
    m_window = window;
    window->setObjectName(QStringLiteral("dialog%1").arg(kTemplateId));
    // The panel is added to the grid layout of Qt's widget-based dialog, which is only there when
    // the native dialog is off.
    window->setOption(QFileDialog::DontUseNativeDialog);
    window->setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the dialog accept a name that does not exist yet, as a new archive needs.
    window->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& nameFilter : NameFilters(m_filter))
        filters.append(ToQt(nameFilter));
    if (!filters.isEmpty())
        window->setNameFilters(filters);
    const ZQPath proposed(m_fileName);
    // The dialog starts in the proposed name's parent folder, in the host's form, with its file
    // name already typed in.
    window->setDirectory(ToQt(plat::ToHost(proposed.GetParent())));
    window->selectFile(ToQt(proposed.GetFileName()));
    m_panel = BuildPanel();
    if (auto* grid = qobject_cast<QGridLayout*>(window->layout()))
        grid->addWidget(m_panel, grid->rowCount(), 0, 1, grid->columnCount());
    Start();
    // A format without a selection at the end is the one "LastCompType"
    // then remembers.
    format = 5;
    const int result = window->exec();
    QStringList chosen = window ? window->selectedFiles() : QStringList();
    if (window)
        Finish();
    // The dialog is deleted here, not left to its parent, and the members are cleared so that
    // DoModal can run again.
    delete window.data();
    m_window = nullptr;
    m_panel = nullptr;
    // Cancel or an empty selection gives IDCANCEL and leaves m_pathName unchanged; Finish has
    // already run if the window survived, so the profile is written either way.
    if (result != QDialog::Accepted || chosen.isEmpty())
        return IDCANCEL;
    // Only the first selected file is used.
    m_pathName = plat::FromHost(chosen.front().toStdString());
    return IDOK;
}

QWidget* CFilePackDlg::BuildPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("dialog%1").arg(kTemplateId));
    auto* grid = new QGridLayout(panel);
    auto* action = new QGroupBox(QStringLiteral("圧縮動作"));
    auto* actions = new QVBoxLayout(action);
    actions->addWidget(Named(new QRadioButton(QStringLiteral("更新(&D)")), kUpdateRadio));
    actions->addWidget(Named(new QRadioButton(QStringLiteral("新規(&A)")), kNewRadio));
    grid->addWidget(action, 0, 0, 3, 1);
    auto* label = new QLabel(QStringLiteral("・圧縮形式(&E)"));
    auto* list = Named(new QComboBox, kFormatList);
    label->setBuddy(list);
    grid->addWidget(label, 0, 1);
    grid->addWidget(list, 1, 1);
    grid->addWidget(Named(new QCheckBox(QStringLiteral("自己解凍形式に変換(&S)")), kSelfExtractingCheck), 0, 2);
    grid->addWidget(Named(new QCheckBox(QStringLiteral("次回も同じ形式で圧縮(&K)")), kKeepFormatCheck), 1, 2);
    // activated fires on a user's choice but not on setCurrentIndex, so the preselection made in
    // Start does not rewrite the name.
    QObject::connect(list, &QComboBox::activated, list, [this] { OnFormatChosen(); });
    return panel;
}

void CFilePackDlg::Start()
{
    m_window->setLabelText(QFileDialog::LookIn, QStringLiteral("書庫の保存場所(&I)"));
    m_window->setLabelText(QFileDialog::FileType, QStringLiteral("表示する種類(&T)"));
    m_window->setLabelText(QFileDialog::Accept, QStringLiteral("圧縮(&P)"));
    // Each run starts with the update action.
    qobject_cast<QRadioButton*>(GetDlgItem(kUpdateRadio))->setChecked(true);
    const int keep = static_cast<int>(plat::GetProfileInt(kSection, kKeepEntry, 0));
    const int last = static_cast<int>(plat::GetProfileInt(kSection, kLastEntry, 5));
    qobject_cast<QCheckBox*>(GetDlgItem(kKeepFormatCheck))->setChecked(keep & 1);
    // The last format is preselected only when the keep box was checked last time; otherwise
    // selectedFormat stays as the opener set it.
    if (keep & 1)
        selectedFormat = last;
    QComboBox* list = FormatList();
    // Formats with an empty name are skipped, so row numbers and format indexes can differ; each
    // row carries its index as item data. If name 1 is empty, index 2 sits on row 1.
    for (int index = 0; index < kFormatCount; ++index) {
        if (formatNames[index].empty())
            continue;
        list->addItem(ToQt(formatNames[index]), index);
        if (index == selectedFormat)
            list->setCurrentIndex(list->count() - 1);
    }
    // A preselection that is out of range or has no name leaves the list without a selection.
    if (selectedFormat < 0 || selectedFormat >= kFormatCount || formatNames[selectedFormat].empty())
        list->setCurrentIndex(-1);
}

void CFilePackDlg::OnFormatChosen()
{
    QComboBox* list = FormatList();
    // The dialog's own file-name box is found by its object name; without it or a selection
    // nothing changes.
    auto* name = m_window ? m_window->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!list || !name || list->currentIndex() < 0)
        return;
    // The current extension is removed and the formatExtensions entry of the chosen index is
    // added.
    name->setText(ToQt(WithFormatExtension(name->text().toStdString(), list->currentData().toInt())));
}

void CFilePackDlg::Finish()
{
    // A checked update radio gives newArchive 0; otherwise it is 1.
    newArchive = qobject_cast<QRadioButton*>(GetDlgItem(kUpdateRadio))->isChecked() ? 0 : 1;
    const QComboBox* list = FormatList();
    const bool chosen = list->currentIndex() >= 0;
    // Without a selection, format keeps the 5 set in DoModal before exec.
    if (chosen)
        format = list->currentData().toInt();
    selfExtracting = qobject_cast<QCheckBox*>(GetDlgItem(kSelfExtractingCheck))->isChecked() ? 1 : 0;
    const bool keep = qobject_cast<QCheckBox*>(GetDlgItem(kKeepFormatCheck))->isChecked();
    plat::WriteProfileInt(kSection, kKeepEntry, keep ? 1 : 0);
    // The keep flag is stored as 0 or 1, and the last format as the chosen one or, when none is
    // chosen, 5.
    plat::WriteProfileInt(kSection, kLastEntry, chosen ? format : 5);
}
