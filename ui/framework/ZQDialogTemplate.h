#pragma once
// A dialog's layout as data: its caption and controls, each with its id,
// kind, caption, style bits and cell of a grid. ZQDialog builds the
// widgets from it, each named "id<N>" after its control id, in template
// order, which is also the tab order and the order of radio groups.
// Templates are constants; any thread may read them.

#include <string>
#include <vector>

enum class ZQControlKind {
    Static,        // a text (QLabel, plain text)
    Edit,          // a one-line edit, or several lines with kStyleMultiLine
    Button,        // a push button
    CheckBox,
    RadioButton,
    GroupBox,      // a frame with a title, drawn below the controls in its cells
    ListBox,
    ComboBox,      // a drop-down list with an edit field
    DropDownList,  // a drop-down list without one
    TreeView,
    ListView,      // a report list (CRevListCtrl): columns, one row selected
    TabControl,    // a strip of tabs (QTabBar)
};

enum ZQControlStyle : unsigned int {
    kStyleGroup = 0x01,      // starts a new radio group even right after another radio
    kStyleDefault = 0x02,    // the default push button (else the one with id IDOK)
    kStyleReadOnly = 0x04,   // edit: the user cannot change the text
    kStyleMultiLine = 0x08,  // edit: several lines, with scroll bars
    kStyleDisabled = 0x10,
};

enum ZQDialogStyle : unsigned int {
    kDialogToolWindow = 0x01,  // a small tool window frame
};

/// Cells of the dialog's grid, counted from 0.
struct ZQGridCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

struct ZQControlTemplate {
    /// The control id; texts that no code addresses may share IDC_STATIC.
    int id = 0;
    ZQControlKind kind = ZQControlKind::Static;
    /// The text; "&" marks the mnemonic, "&&" is an ampersand.
    std::string caption;
    unsigned int style = 0;
    ZQGridCell cell;
};

inline constexpr int IDC_STATIC = -1;

struct ZQDialogTemplate {
    /// The template's number (the dialog window is named "dialog<N>").
    int id = 0;
    std::string caption;
    unsigned int style = 0;
    std::vector<ZQControlTemplate> controls;
};
