// One page of a desktop user's rights in the user maintenance dialog, apart
// from its window: the page's check boxes (each bound to its rights column,
// the select-all box to none), which box heads a group, and what opening
// the page and clicking a group or the select-all box do to the boxes.
//
// The six pages, in the order of the dialog: Admin (the administration
// program's rights, with the sub-groups "Web Settings" and "Maintenance"
// under "Admin"), League Play, Bracket Play, Participants, Maintenance and
// Misc. Options (the desktop program's rights).
#pragma once

#include <vector>

#include "data/QBDesktopUserOptions.h"

enum class EUserRightsPage { Admin, LeaguePlay, BracketPlay, Participants, Maintenance, MiscOptions };

class CUserRightsPage {
public:
    // A check box of the page.
    struct Box {
        const char* caption;
        // The rights column it shows; nullptr for the select-all box.
        const char* column;
        bool CQBDesktopUserOption::*member;
        // The box of the group it belongs to (an index into the page's
        // boxes), or -1.
        int group;
    };
    // A page: its tab caption and boxes (the select-all box last).
    struct Layout {
        const char* caption;
        std::vector<Box> boxes;
        // Opening the page unchecks the boxes of a group that is off (every
        // page but Admin, which only disables them).
        bool openUnchecksGroup;
        // Checking the group box unchecks the select-all box (League Play).
        bool groupOnUnchecksSelectAll;
    };
    static constexpr int kPages = 6;
    static const Layout& LayoutOf(EUserRightsPage page);

    explicit CUserRightsPage(EUserRightsPage page);

    EUserRightsPage Page() const { return m_page; }
    const Layout& GetLayout() const { return LayoutOf(m_page); }
    int GetSize() const { return int(m_checked.size()); }
    int SelectAllIndex() const { return GetSize() - 1; }
    // The index of the box of a column, or -1.
    int Find(const char* column) const;

    bool IsChecked(int box) const { return m_checked[box]; }
    bool IsEnabled(int box) const { return m_enabled[box]; }
    // True when the box heads a group (another box names it).
    bool IsGroup(int box) const;

    // Checks the boxes from the rights row (the select-all box unchecked),
    // every box enabled until the page opens.
    void Load(const CQBDesktopUserOption& rights);
    // Writes the page's boxes into the rights row; other columns are kept.
    void Store(CQBDesktopUserOption& rights) const;

    // The page is shown for the first time: enables each box whose groups
    // are on, and disables (and, but on Admin, unchecks) the others.
    void Open();
    // The user set the box to checked: a group box checks or unchecks its
    // boxes, the select-all box the whole page.
    void Click(int box, bool checked);

private:
    bool GroupsOn(int box) const;
    bool InGroup(int box, int group) const;
    void ClickGroup(int group, bool checked);
    void ClickSelectAll(bool checked);

    EUserRightsPage m_page;
    std::vector<bool> m_checked;
    std::vector<bool> m_enabled;
};
