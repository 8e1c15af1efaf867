#pragma once
// Data exchange between a dialog's fields and its controls, called from
// ZQDialog::DoDataExchange. Writing (m_bSaveAndValidate false) fills the
// controls; reading fills the fields and checks them. A refused value
// shows the framework's message ("整数を入力してください。", "%1 から %2 までの
// 整数を入力してください。", "%1 文字以内で入力してください。"), gives the control
// the focus and stops the exchange there: UpdateData answers false and the
// fields after it keep their values. A DDV_ call checks the control of the
// DDX_ call before it.

#include <string>

class ZQDialog;
class QWidget;

class ZQDataExchange {
public:
    ZQDataExchange(ZQDialog& dialog, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_dialog(dialog) {}

    /// True while reading the controls into the fields.
    const bool m_bSaveAndValidate;

    ZQDialog& GetDialog() const { return m_dialog; }
    /// The control `id`, remembered as the one that later checks refer to;
    /// null when the dialog has none of that id.
    QWidget* PrepareCtrl(int id);
    int LastControlId() const { return m_lastId; }
    /// Shows `message`, puts the focus on the last prepared control and
    /// stops the exchange by throwing Failure, which UpdateData catches.
    [[noreturn]] void Fail(const std::string& message);

    struct Failure {};

private:
    ZQDialog& m_dialog;
    QWidget* m_lastControl = nullptr;
    int m_lastId = 0;
};

/// Any control's text (see ZQDialog::GetDlgItemText).
void DDX_Text(ZQDataExchange& dx, int id, std::string& value);
/// A whole number written as "%d"; reading accepts blanks around an
/// optional sign and digits, and refuses anything else.
void DDX_Text(ZQDataExchange& dx, int id, int& value);
/// A check box: 0, 1, or 2 for a partly checked one.
void DDX_Check(ZQDataExchange& dx, int id, int& value);
/// The radio group that starts at `id`: the index of the checked radio in
/// template order, -1 for none.
void DDX_Radio(ZQDataExchange& dx, int id, int& value);
/// The selected row of a list box or a drop-down list; -1 for none.
void DDX_LBIndex(ZQDataExchange& dx, int id, int& index);
void DDX_CBIndex(ZQDataExchange& dx, int id, int& index);

/// Refuses a value outside minValue..maxValue.
void DDV_MinMaxInt(ZQDataExchange& dx, int value, int minValue, int maxValue);
/// Refuses a text of more than `count` characters; writing, it limits the
/// edit field to that many.
void DDV_MaxChars(ZQDataExchange& dx, const std::string& value, int count);
