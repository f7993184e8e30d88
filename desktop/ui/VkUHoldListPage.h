// The "Holds/Suspensions" page: the holds one product has put on one
// participant, with Toggle, Add, Edit and Remove. A host embeds the page in
// its own tab widget (a property sheet) and calls SetParameters before the
// page is shown; a page without parameters lists nothing and keeps Toggle,
// Edit and Remove disabled, and its Add does nothing.
//
// The grid's row of one hold: hold id, active flag (shown "X"), for the
// products "Q" and "T" the term, sport and team names (or "All"), the
// duration text ("Length") and the product code.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>

#include "platform/CString.h"

class CDatabase;
class CDataGridCtrl;
class QPushButton;

namespace Ui {
class CVkUHoldListPage;
}

class CVkUHoldListPage : public QWidget {
    Q_OBJECT
public:
    explicit CVkUHoldListPage(QWidget* parent = nullptr);
    ~CVkUHoldListPage() override;

    // The product code ("Q", "T", ...), the participant's id, the ID number
    // as shown and the participant's name. Called before the page is shown;
    // called again on a shown page, it lists the new participant's holds.
    void SetParameters(const CString& strProductCode, long lParticipantID, const CString& strIDNumber,
                       const CString& strName);

    // Reloads the list when the page has an ID number; otherwise disables
    // Toggle, Edit and Remove.
    void UpdateFields();

    // Borrows a connection for every read and write of the page and its
    // dialog (the page never closes it). Without one each table opens its
    // own on the configured data source.
    void SetDatabase(CDatabase* pDatabase);

    CString GetProductCode() const { return m_strProductCode; }
    long GetParticipantID() const { return m_lParticipantID; }
    CString GetIDNumber() const { return m_strIDNumber; }
    CString GetName() const { return m_strName; }

    // The controls (hosts and tests).
    CDataGridCtrl* HoldTable() const;
    QPushButton* ToggleButton() const;
    QPushButton* AddButton() const;
    QPushButton* EditButton() const;
    QPushButton* RemoveButton() const;

public slots:
    void OnVkuToggleButton();
    void OnVkuAddButton();
    void OnVkuEditButton();
    void OnVkuRemoveButton();
    // The grid's own delete of a row (the Delete key in the grid): the page
    // asks as Remove does and cancels the grid's deletion.
    void OnBeforeDeleteRowVkuHoldTable(int nRow, bool* pCancel);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitPage();
    // Fills the grid; the hold lSelectID stays selected when it is listed,
    // else the first row.
    void LoadHoldTable(qint64 lSelectID = -1);
    qint64 SelectedHoldID() const;
    void EnableRowButtons(bool bEnable);

    std::unique_ptr<Ui::CVkUHoldListPage> m_ui;
    CDatabase* m_pDatabase = nullptr;
    CString m_strProductCode;
    CString m_strIDNumber;
    CString m_strName;
    long m_lParticipantID = -1;
    bool m_bRemoving = false;
    bool m_bInitialised = false;
    bool m_bNameColumns = false;
};
