// The data-template editor: a template's name, type, record length,
// direction, delimiter and category marking, and the grid of its 35 fields
// (start, length, format, default, All). The opener sets m_nMode (0 new,
// 1 edit), m_nTemplateID and m_strCallingProgram, then runs it; Accepted
// means the template and its layout were saved (m_nTemplateID then names
// the new template).
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "desktop/ui/ShownAtLoad.h"
#include "platform/CString.h"
#include "part/data/DataTemplateEditor.h"
#include "util/ProductCodes.h"

namespace Ui {
class CVkPTemplateDlg;
}
class CDataGridCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CVkPTemplateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVkPTemplateDlg(QWidget* parent = nullptr);
    ~CVkPTemplateDlg() override;

    // Set by the opener.
    int m_nMode = 0;
    CString m_strCallingProgram = kQuorbellProductCode;
    long m_nTemplateID = -1;
    // Set when a save found the template deleted by another user: the
    // dialog closed, and the opener's list is to be read again.
    bool m_bRowGone = false;

    // Reads the template into the controls.
    void OnInitDialog();
    // OnInitDialog, then the modal loop.
    int exec() override;

    QLineEdit* NameEdit() const;
    QComboBox* TypeCombo() const;
    QLineEdit* RecordLengthEdit() const;
    QRadioButton* ImportRadio() const;
    QRadioButton* ExportRadio() const;
    QCheckBox* DelimitedCheck() const;
    QLineEdit* DelimiterEdit() const;
    CDataGridCtrl* FieldGrid() const;
    QCheckBox* CategoryCheck() const;
    QComboBox* CategoryCombo() const;
    QPushButton* SaveButton() const;

public slots:
    void OnOK();
    void OnVkpTypeRadio();
    void OnVkpExportRadio();
    void OnVkpDelimitedCheck();
    void OnVkpCategoryCheck();
    void OnBeforeBeginEditVkpFieldTable(int row, int column, bool* cancel);
    void OnChangeVkpFieldTable(int row, int column);

private:
    void LoadTable();
    // The template into the controls, and what they show remembered.
    void ReadTemplate();
    // The grid from the editor's rows (values, shades) and back.
    void ShowRows();
    void ReadRows();
    void UpdateData(bool bSaveAndValidate);
    void ShowCategoryControls();

    CDataTemplateEditor m_editor;
    // What the template's controls showed at load, by the column each writes.
    CShownAtLoad m_shown;
    std::unique_ptr<Ui::CVkPTemplateDlg> m_ui;
};
