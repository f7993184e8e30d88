// The launchers the administration program uses: each dialog opens modally
// over the main view, each pane is made as a child of the view.
#pragma once

#include "server/ui/shell/ServerLaunchers.h"

class CServerDialogLaunchers : public CServerLaunchers {
public:
    // The window the dialogs open over (the main view, once it exists).
    void SetParent(QWidget* parent) { m_parent = parent; }
    QWidget* Parent() const { return m_parent; }

    bool SportDialog(int mode, long termID, long sportID) override;
    bool FacilityDialog(int mode, long facilityID) override;
    bool PlayingAreaDialog(int mode, long facilityID, long areaID) override;
    bool UserDialog(int mode, long userID, CString& userName) override;
    bool TemplateDialog(int mode, long templateID) override;
    bool ControlDialog(int mode, long controlID) override;
    void StatisticsDialog(long sportID, CString& statisticsTable, const CString& sportModel) override;
    void MemberNumberFormatting() override;
    // The panes of the main view; parent is the view (CQbServerFormView),
    // whose page reloads and term list changes they are connected to.
    QWidget* CreatePane(EServerPane pane, QWidget* parent) override;

private:
    QWidget* m_parent = nullptr;
};
