/*
 * Edits a ZQSortOption through radios, check boxes and an edit, copying the option into member
 * fields on open and back on OK. OnInitDialog maps the option to the fields, and DoDataExchange
 * moves the fields to and from the controls. OnOK writes the fields back into sortOption only
 * after UpdateData has succeeded, so a Cancel leaves the option as the opener gave it. The static
 * tables tie each control to its key or bit, and their order must match the radios' order and
 * m_groups.
 */
#include "ui/dialogs/CSortOptionDlg.h"

#include "common/ZQWinConstants.h"
#include "ui/framework/ZQDataExchange.h"

#include <array>

namespace {

constexpr int kNameRadio = 1084;
constexpr int kExtensionRadio = 1085;
constexpr int kSizeRadio = 1087;
constexpr int kCreationRadio = 1274;
constexpr int kAccessRadio = 1275;
constexpr int kWriteRadio = 1086;
constexpr int kNoSortRadio = 1276;
constexpr int kAscendingRadio = 1089;
constexpr int kDescendingRadio = 1090;
constexpr int kExtensionsEdit = 1633;
constexpr int kNewFirstCheck = 1650;

/// The attribute-group boxes and the bit each one stands for.
struct GroupBox {
    int id;
    std::uint32_t bit;
};
constexpr std::array<GroupBox, 5> kGroupBoxes{{
    {1634, ZQSortOption::kGroupDirectories},
    {1390, ZQSortOption::kGroupReadOnly},
    {1391, ZQSortOption::kGroupHidden},
    {1392, ZQSortOption::kGroupSystem},
    {1393, ZQSortOption::kGroupArchive},
}};

/// The sort key of each radio, in the radios' order.
constexpr std::array<int, 7> kKeysByRadio{
    ZQSortOption::kByName,         ZQSortOption::kByExtension,  ZQSortOption::kBySize,
    ZQSortOption::kByCreationTime, ZQSortOption::kByAccessTime, ZQSortOption::kByWriteTime,
    ZQSortOption::kDiskOrder,
};

const ZQDialogTemplate kTemplate{
    CSortOptionDlg::kTemplateId,
    "ファイルのソート条件",
    0,
    {
        {IDC_STATIC, ZQControlKind::GroupBox, "ソート・キー", 0, {0, 0, 7, 1}},
        {kNameRadio, ZQControlKind::RadioButton, "ファイル名(&F)", kStyleGroup, {0, 0}},
        {kExtensionRadio, ZQControlKind::RadioButton, "拡張子(&E)", 0, {1, 0}},
        {kSizeRadio, ZQControlKind::RadioButton, "サイズ(&S)", 0, {2, 0}},
        {kCreationRadio, ZQControlKind::RadioButton, "ファイル作成時刻(&C)", 0, {3, 0}},
        {kAccessRadio, ZQControlKind::RadioButton, "最終アクセス時刻(&A)", 0, {4, 0}},
        {kWriteRadio, ZQControlKind::RadioButton, "最終書き込み時刻(&T)", 0, {5, 0}},
        {kNoSortRadio, ZQControlKind::RadioButton, "ソートなし(&N)", 0, {6, 0}},
        {IDC_STATIC, ZQControlKind::GroupBox, "順序", 0, {0, 1, 2, 1}},
        {kAscendingRadio, ZQControlKind::RadioButton, "昇順(&U) 小→大", kStyleGroup, {0, 1}},
        {kDescendingRadio, ZQControlKind::RadioButton, "降順(&D) 大→小", 0, {1, 1}},
        {IDC_STATIC, ZQControlKind::GroupBox, "先頭に集める属性", 0, {2, 1, 5, 1}},
        {1634, ZQControlKind::CheckBox, "ディレクトリ(&1)", 0, {2, 1}},
        {1390, ZQControlKind::CheckBox, "読み出し専用(&2)", 0, {3, 1}},
        {1391, ZQControlKind::CheckBox, "隠しファイル(&3)", 0, {4, 1}},
        {1392, ZQControlKind::CheckBox, "システムファイル(&4)", 0, {5, 1}},
        {1393, ZQControlKind::CheckBox, "アーカイブ(&5)", 0, {6, 1}},
        {kNewFirstCheck, ZQControlKind::CheckBox, "新着ファイルを集める(&6)", 0, {7, 0, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "・先頭に集める拡張子(&X)（セミコロンで複数指定可能）", 0, {8, 0, 1, 2}},
        {kExtensionsEdit, ZQControlKind::Edit, "", 0, {9, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {10, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {10, 1}},
    },
};

}  // namespace

CSortOptionDlg::CSortOptionDlg() : ZQDialog(kTemplate) {}

// A linear search over the seven entries: kByWriteTime gives 5, and a key missing from the table
// gives -1.
int CSortOptionDlg::RadioOfKey(int key)
{
    for (std::size_t radio = 0; radio < kKeysByRadio.size(); ++radio)
        if (kKeysByRadio[radio] == key)
            return static_cast<int>(radio);
    return -1;
}

// A radio outside 0 to 6, such as -1 or 7, gives -1 rather than reading past the table.
int CSortOptionDlg::KeyOfRadio(int radio)
{
    return radio >= 0 && radio < static_cast<int>(kKeysByRadio.size()) ? kKeysByRadio[static_cast<std::size_t>(radio)]
                                                                         : -1;
}

bool CSortOptionDlg::OnInitDialog()
{
    // The default caption is stored back, so caption holds the shown text after opening.
    if (caption.empty())
        caption = "ソート条件";
    SetWindowText(caption);
    // A -1 here leaves every key radio unchecked.
    m_keyRadio = RadioOfKey(sortOption.GetKey());
    // Index 0 is 昇順 and 1 is 降順, matching the radio order from kAscendingRadio.
    m_directionRadio = sortOption.IsReverse() ? 1 : 0;
    // Each check box starts on when its group bit is set in the option.
    for (std::size_t i = 0; i < kGroupBoxes.size(); ++i)
        m_groups[i] = (sortOption.GetAttributeGroups() & kGroupBoxes[i].bit) ? 1 : 0;
    m_newFirst = (sortOption.GetGroupFlags() & ZQSortOption::kNewFirst) ? 1 : 0;
    m_extensions = sortOption.GetPriorityExtensions();
    return ZQDialog::OnInitDialog();
}

void CSortOptionDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Radio(dx, kNameRadio, m_keyRadio);
    DDX_Radio(dx, kAscendingRadio, m_directionRadio);
    for (std::size_t i = 0; i < kGroupBoxes.size(); ++i)
        DDX_Check(dx, kGroupBoxes[i].id, m_groups[i]);
    DDX_Check(dx, kNewFirstCheck, m_newFirst);
    DDX_Text(dx, kExtensionsEdit, m_extensions);
}

void CSortOptionDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // No key radio checked (a key none of them shows): the key stays.
    if (m_keyRadio >= 0)
        sortOption.SetKey(KeyOfRadio(m_keyRadio));
    sortOption.SetReverse(m_directionRadio == 1);
    // Exactly the groups checked: any other bit goes.
    std::uint32_t groups = 0;
    for (std::size_t i = 0; i < kGroupBoxes.size(); ++i)
        if (m_groups[i])
            groups |= kGroupBoxes[i].bit;
    sortOption.SetAttributeGroups(groups);
    // Only the kNewFirst flag is replaced, and the option's other group flags are kept as they
    // were. With 新着 checked the flag is added; unchecked, it is removed.
    const std::uint32_t flags = sortOption.GetGroupFlags() & ~ZQSortOption::kNewFirst;
    sortOption.SetGroupFlags(flags | (m_newFirst ? ZQSortOption::kNewFirst : 0));
    // The extension text is stored as typed, semicolons included.
    sortOption.SetPriorityExtensions(m_extensions);
    EndDialog(IDOK);
}
