// The pick-one dialog: a prompt, a list, and optionally a second list of the
// entries that belong to the one chosen in the first. What the lists offer
// is a named choice of the data layer (CPickOneChoices), never a query of
// the caller's making. Set m_strPrompt and the choices, run it, and after
// Accepted read the selections.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "part/data/PickOneChoices.h"

namespace Ui {
class CVkPComboDlg;
}

class CVkPComboDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVkPComboDlg(QWidget* parent = nullptr);
    ~CVkPComboDlg() override;

    // What the lists offer (kept by the caller while the dialog runs).
    void SetChoices(CPickOneChoices* pChoices) { m_pChoices = pChoices; }

    CString m_strPrompt;
    // The selections after OK: texts (empty when nothing was selected) and
    // ids (-1 then; "<none>" is 0).
    CString m_strSelected;
    CString m_strSecondarySelected;
    long m_nSelectedID = -1;
    long m_nSecondarySelectedID = -1;

    // Fills the lists; called when the dialog is shown.
    void OnInitDialog();
    // Takes the selections and closes with Accepted.
    void OnOK();

    // The lists (tests choose entries in them).
    class QComboBox* PrimaryList() const;
    class QComboBox* SecondaryList() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSelchangeVkpCombo();
    void ReportError();

    std::unique_ptr<Ui::CVkPComboDlg> m_ui;
    CPickOneChoices* m_pChoices = nullptr;
    bool m_bInitialised = false;
};
