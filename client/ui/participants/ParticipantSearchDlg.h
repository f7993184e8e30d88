// The participant search pane on the explorer's "Search" node: it only
// gathers the search fields and tells the form view, which lists the
// people they select. It lives as long as the form view.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>

#include "client/core/participants/ParticipantEditor.h"
#include "client/core/participants/ParticipantSearch.h"

namespace Ui {
class CParticipantSearchDlg;
}
class CMaskEditCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;

class CParticipantSearchDlg : public QWidget {
    Q_OBJECT
public:
    explicit CParticipantSearchDlg(QWidget* parent = nullptr);
    ~CParticipantSearchDlg() override;

    // The fields of the last search (kept until the next one).
    const CParticipantSearchFields& Fields() const { return m_fields; }

    CMaskEditCtrl* MemberIDEdit() const;
    QLineEdit* LastNameEdit() const;
    QLineEdit* FirstNameEdit() const;
    QComboBox* CategoryCombo() const;
    QComboBox* SubCategoryCombo() const;
    QPushButton* SearchButton() const;
    QPushButton* ClearButton() const;

public slots:
    // Search: every field may be empty (everyone is listed).
    void OnOK();
    // Clear (also the Escape key): empties the fields, posts nothing.
    void OnCancel();
    void OnSelchangeCategory();

signals:
    // A search was made: the form view lists Fields().
    void searchPosted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::CParticipantSearchDlg> m_ui;
    CMemberIDOptions m_options;
    CParticipantSearchFields m_fields;
};
