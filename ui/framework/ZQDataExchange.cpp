/*
 * Implements the DDX_ and DDV_ helpers on a ZQDataExchange that remembers the last control
 * prepared. Each DDX_ call prepares its control, then either writes the field into it or reads it
 * back. A DDV_ check that refuses a value calls Fail, which shows the message, focuses that
 * control and throws Failure so that the rest of the exchange is skipped.
 */
#include "ui/framework/ZQDataExchange.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "ui/framework/ZQDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <limits>

namespace {

constexpr char kNotAnInteger[] = "整数を入力してください。";
constexpr char kIntegerRange[] = "%1 から %2 までの整数を入力してください。";
constexpr char kTooLong[] = "%1 文字以内で入力してください。";

// Fills the first %1, then the first %2; the range message with 1 and 99 names 1 and 99.
std::string Format(std::string text, const std::string& first, const std::string& second = {})
{
    for (auto [mark, value] : {std::pair{"%1", first}, std::pair{"%2", second}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, 2, value);
    }
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// " -12 " => -12; "", "1x", "++1" and values beyond int are refused.
bool ParseInteger(const std::string& text, int& value)
{
    std::size_t at = 0;
    std::size_t end = text.size();
    // Only spaces and tabs are trimmed, at both ends.
    while (at < end && IsBlank(text[at]))
        ++at;
    while (end > at && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Blank text or a lone sign has no digits and is refused.
    if (at == end)
        return false;
    long long magnitude = 0;
    for (; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        magnitude = magnitude * 10 + (text[at] - '0');
        // INT_MAX + 1 is let through here only so that INT_MIN can be read; as a positive value it
        // is refused below. Stopping early also keeps a long run of digits from overflowing the
        // long long.
        if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int>::max())
        return false;
    // Assigned only on success, so a refused text leaves the field's old value.
    value = static_cast<int>(signedValue);
    return true;
}

/// Characters, not bytes, of UTF-8 text.
int CharacterCount(const std::string& text)
{
    int count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "日本" is 6 bytes and 2
    // characters.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

QLineEdit* EditFieldOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit;
    // A non-editable combo has no line edit, so the answer is null.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return nullptr;
}

}  // namespace

QWidget* ZQDataExchange::PrepareCtrl(int id)
{
    // Remembered so that Fail and a following DDV_MaxChars act on this control.
    m_lastId = id;
    m_lastControl = m_dialog.GetDlgItem(id);
    return m_lastControl;
}

void ZQDataExchange::Fail(const std::string& message)
{
    ZQUi().MessageBox(message, {}, MB_OK | MB_ICONEXCLAMATION);
    if (m_lastControl) {
        // An unknown id leaves nothing to focus, but the exchange still stops.
        m_lastControl->setFocus(Qt::OtherFocusReason);
        if (QLineEdit* edit = EditFieldOf(m_lastControl))
            edit->selectAll();
    }
    throw Failure{};
}

void DDX_Text(ZQDataExchange& dx, int id, std::string& value)
{
    dx.PrepareCtrl(id);
    if (dx.m_bSaveAndValidate)
        value = dx.GetDialog().GetDlgItemText(id);
    else
        dx.GetDialog().SetDlgItemText(id, value);
}

void DDX_Text(ZQDataExchange& dx, int id, int& value)
{
    dx.PrepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        dx.GetDialog().SetDlgItemText(id, std::to_string(value));
        return;
    }
    // Reading fills the field only when the whole text is a number; otherwise Fail throws and the
    // field keeps its value.
    if (!ParseInteger(dx.GetDialog().GetDlgItemText(id), value))
        dx.Fail(kNotAnInteger);
}

void DDX_Check(ZQDataExchange& dx, int id, int& value)
{
    dx.PrepareCtrl(id);
    if (dx.m_bSaveAndValidate)
        value = dx.GetDialog().IsDlgButtonChecked(id);
    else
        dx.GetDialog().CheckDlgButton(id, value);
}

void DDX_Radio(ZQDataExchange& dx, int id, int& value)
{
    dx.PrepareCtrl(id);
    // An id in no radio group gives an empty group: reading then yields -1, and writing does
    // nothing.
    const std::vector<int> group = dx.GetDialog().RadioGroupOf(id);
    // Reading starts at -1 so that a group with nothing checked gives -1; if several are checked,
    // the last one wins.
    if (dx.m_bSaveAndValidate)
        value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const int index = static_cast<int>(i);
        // Writing checks only the radio at `value`, so -1 or an index past the group unchecks them
        // all.
        if (!dx.m_bSaveAndValidate)
            dx.GetDialog().CheckDlgButton(group[i], index == value);
        else if (dx.GetDialog().IsDlgButtonChecked(group[i]))
            value = index;
    }
}

void DDX_LBIndex(ZQDataExchange& dx, int id, int& index)
{
    auto* list = qobject_cast<QListWidget*>(dx.PrepareCtrl(id));
    // A control that is not a list leaves the field and the control untouched.
    if (!list)
        return;
    if (dx.m_bSaveAndValidate)
        index = list->currentRow();
    else
        list->setCurrentRow(index);
}

void DDX_CBIndex(ZQDataExchange& dx, int id, int& index)
{
    auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
    if (!combo)
        return;
    if (dx.m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index);
}

void DDV_MinMaxInt(ZQDataExchange& dx, int value, int minValue, int maxValue)
{
    // Only reading is checked; writing an out-of-range value is not refused.
    if (dx.m_bSaveAndValidate && (value < minValue || value > maxValue))
        dx.Fail(Format(kIntegerRange, std::to_string(minValue), std::to_string(maxValue)));
}

void DDV_MaxChars(ZQDataExchange& dx, const std::string& value, int count)
{
    if (!dx.m_bSaveAndValidate) {
        // Limits the last prepared control, so this call must follow the DDX_Text of that same
        // control.
        dx.GetDialog().LimitText(dx.LastControlId(), count);
        return;
    }
    if (CharacterCount(value) > count)
        dx.Fail(Format(kTooLong, std::to_string(count)));
}
