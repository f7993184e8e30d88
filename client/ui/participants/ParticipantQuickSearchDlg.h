// "Participant Quick Search": finds people by member id and name and
// returns the eligible one the user double-clicks. Search keeps the dialog
// open; Close leaves the selected id at -1.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "client/core/participants/ParticipantEditor.h"
#include "client/core/participants/ParticipantSearch.h"

namespace Ui {
class CParticipantQuickSearchDlg;
}
class CDataGridCtrl;
class CMaskEditCtrl;
class QLineEdit;
class QPushButton;

class CParticipantQuickSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit CParticipantQuickSearchDlg(QWidget* parent = nullptr);
    ~CParticipantQuickSearchDlg() override;

    // After OK: the chosen person; -1 until one is chosen.
    long m_lSelectedParticipantID = -1;

    CMaskEditCtrl* MemberIDEdit() const;
    QLineEdit* LastNameEdit() const;
    QLineEdit* FirstNameEdit() const;
    CDataGridCtrl* ResultGrid() const;
    QPushButton* SearchButton() const;
    QPushButton* CloseButton() const;

public slots:
    // Search (the dialog stays open).
    void OnOK();
    // A double click on a result row (-1, the header, is ignored).
    void OnDblClickResult(int nRow);

private:
    std::unique_ptr<Ui::CParticipantQuickSearchDlg> m_ui;
    CMemberIDOptions m_options;
    // The people listed, row by row.
    std::vector<CParticipantFound> m_found;
};
