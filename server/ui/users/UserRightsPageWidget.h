// The window of one rights page of the user maintenance dialog: its check
// boxes show the page's state (CUserRightsPage) and forward the clicks to
// it. Each page is a class of its own with its form (CUserAdminPage,
// CUserLeaguePlayPage, CUserBracketPlayPage, CUserParticipantPage,
// CUserMaintPage, CUserMiscOptionsPage); a box is named "check_" and its
// column, the select-all box "checkSelectAll".
#pragma once

#include <QtWidgets/QWidget>

#include <vector>

#include "server/core/users/UserRightsPage.h"

class QCheckBox;

class CUserRightsPageWidget : public QWidget {
    Q_OBJECT
public:
    CUserRightsPageWidget(EUserRightsPage page, QWidget* parent);

    const CUserRightsPage& State() const { return m_state; }
    // The boxes show the rights; the page counts as not yet opened.
    void LoadRights(const CQBDesktopUserOption& rights);
    // Writes the page's rights into the row.
    void StoreRights(CQBDesktopUserOption& rights) const { m_state.Store(rights); }
    // The page is shown: the first time, its opening rules apply.
    void OpenPage();
    bool IsOpened() const { return m_bOpened; }

    // The box of a rights column, or nullptr.
    QCheckBox* Box(const char* column) const;
    QCheckBox* SelectAllBox() const { return m_boxes.back(); }

protected:
    // Finds the form's boxes; the page's constructor calls it after its
    // form is set up.
    void Bind();

private:
    void OnClicked(int box, bool checked);
    void Show();

    CUserRightsPage m_state;
    std::vector<QCheckBox*> m_boxes;
    bool m_bOpened = false;
};
