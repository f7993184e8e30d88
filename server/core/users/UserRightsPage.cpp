/*
 * Keeps the check and enabled state of one page of rights, driven by a constant table that gives
 * each box its caption, rights column and group. The usual path is Load from a rights row, Open
 * when the page is shown, Click for the user's changes and Store back into a row. Groups are
 * parent indices within the page's own list, so a box's standing is found by following them
 * upwards until -1. The select-all box must stay last in each list, because loops that skip it
 * stop at SelectAllIndex().
 */
#include "server/core/users/UserRightsPage.h"

#include <cstring>

namespace {

// One identifier gives both the column's name and the member pointer, so the two cannot differ.
// For example, VK_RIGHT("Add User", add_user, 0) becomes {"Add User", "add_user",
// &CQBDesktopUserOption::add_user, 0}.
#define VK_RIGHT(caption, column, group) {caption, #column, &CQBDesktopUserOption::column, group}
// The null column keeps the box out of Find, and the null member keeps it out of Load and Store.
#define VK_SELECT_ALL(caption) {caption, nullptr, nullptr, -1}

// The boxes' groups below are indices into the same list.
const CUserRightsPage::Layout kLayouts[CUserRightsPage::kPages] = {
    {"Admin",
     {
         VK_RIGHT("Admin", admin, -1),                      // 0
         VK_RIGHT("Add User", add_user, 0),                 // 1
         VK_RIGHT("Edit User", edit_user, 0),               // 2
         VK_RIGHT("Delete User", delete_user, 0),           // 3
         VK_RIGHT("Change Passwords", change_password, 0),  // 4
         VK_RIGHT("Database", database, 0),                 // 5
         VK_RIGHT("Web Settings", web_settings, 0),         // 6
         VK_RIGHT("Security", security, 6),
         VK_RIGHT("Color Scheme", color_scheme, 6),
         VK_RIGHT("Frames Setup", frames_setup, 6),
         VK_RIGHT("Maintenance", maintenance, 0),  // 10
         VK_RIGHT("Add Term", add_term, 10),
         VK_RIGHT("Edit Term", edit_term, 10),
         VK_RIGHT("Delete Term", delete_term, 10),
         VK_RIGHT("Add Sport", add_sport, 10),
         VK_RIGHT("Edit Sport", edit_sport, 10),
         VK_RIGHT("Delete Sport", delete_sport, 10),
         VK_RIGHT("Options", options, 10),
         VK_RIGHT("Add Facility", add_facility, 10),
         VK_RIGHT("Edit Facility", edit_facility, 10),
         VK_RIGHT("Delete Facility", delete_facility, 10),
         VK_RIGHT("Add Playing Area", add_area, 10),
         VK_RIGHT("Edit Playing Area", edit_area, 10),
         VK_RIGHT("Delete Playing Area", delete_area, 10),
         VK_RIGHT("View Calendar", view_calendar, 10),
         VK_SELECT_ALL("Select All Admin Options"),
     },
     false, false},
    {"League Play",
     {
         VK_RIGHT("League Play", league_play, -1),
         VK_RIGHT("Add Division", add_division, 0),
         VK_RIGHT("Edit Division", edit_division, 0),
         VK_RIGHT("Delete Division", delete_division, 0),
         VK_RIGHT("Add Scores", add_league_score, 0),
         VK_RIGHT("Edit Scores", edit_league_score, 0),
         VK_RIGHT("Delete Scores", delete_league_score, 0),
         VK_SELECT_ALL("Select All League Play Options"),
     },
     true, true},
    {"Bracket Play",
     {
         VK_RIGHT("Bracket Play", bracket_play, -1),
         VK_RIGHT("Add Bracket", add_bracket, 0),
         VK_RIGHT("Edit Bracket", edit_bracket, 0),
         VK_RIGHT("Delete Bracket", delete_bracket, 0),
         VK_RIGHT("Add Scores", add_bracket_score, 0),
         VK_RIGHT("Edit Scores", edit_bracket_score, 0),
         VK_RIGHT("Delete Scores", delete_bracket_score, 0),
         VK_SELECT_ALL("Select All Bracket Play Options"),
     },
     true, false},
    {"Participants",
     {
         VK_RIGHT("Participants", participant, -1),
         VK_RIGHT("Add Participant", add_participant, 0),
         VK_RIGHT("Edit Participant", edit_participant, 0),
         VK_RIGHT("Delete Participant", delete_participant, 0),
         VK_RIGHT("Search Participants", participant_search, 0),
         VK_RIGHT("Change Eligibility", change_eligibility, 0),
         VK_RIGHT("Add to Roster", add_roster, 0),
         VK_RIGHT("Delete from Roster", delete_roster, 0),
         VK_SELECT_ALL("Select All Participant Options"),
     },
     true, false},
    {"Maintenance",
     {
         VK_RIGHT("Maintenance", client_maintenance, -1),
         VK_RIGHT("New Season", new_season, 0),
         VK_RIGHT("Add Day of Play", add_dop, 0),
         VK_RIGHT("Edit Day of Play", edit_dop, 0),
         VK_RIGHT("Delete Day of Play", delete_dop, 0),
         VK_RIGHT("Add Leagues", add_league, 0),
         VK_RIGHT("Edit Leagues", edit_league, 0),
         VK_RIGHT("Delete Leagues", delete_league, 0),
         VK_RIGHT("Add Facility", add_client_facility, 0),
         VK_RIGHT("Edit Facility", edit_client_facility, 0),
         VK_RIGHT("Delete Facility", delete_client_facility, 0),
         VK_RIGHT("Add Playing Area", add_client_area, 0),
         VK_RIGHT("Edit Playing Area", edit_client_area, 0),
         VK_RIGHT("Delete Playing Area", delete_client_area, 0),
         VK_RIGHT("View Calendar", view_client_calendar, 0),
         VK_SELECT_ALL("Select All Maintenance Options"),
     },
     true, false},
    {"Misc. Options",
     {
         VK_RIGHT("Printing", printing, -1),
         VK_RIGHT("Web Settings", client_web_pages, -1),  // 1
         VK_RIGHT("Color Scheme", client_color_scheme, 1),
         VK_RIGHT("View Pages", view_pages, 1),
         VK_SELECT_ALL("Select All Misc. Options"),
     },
     true, false},
};

#undef VK_RIGHT
#undef VK_SELECT_ALL

}  // namespace

// The enum value is the index, so kLayouts must keep the order of EUserRightsPage. The value is
// not range-checked.
const CUserRightsPage::Layout& CUserRightsPage::LayoutOf(EUserRightsPage page) { return kLayouts[int(page)]; }

// Both vectors get one entry per box of the layout and must keep that size, since every index is
// used on the layout and on both of them.
CUserRightsPage::CUserRightsPage(EUserRightsPage page)
    : m_page(page), m_checked(LayoutOf(page).boxes.size(), false), m_enabled(LayoutOf(page).boxes.size(), true) {}

// Compares the text of the names, not the pointers; column must not be null.
int CUserRightsPage::Find(const char* column) const {
    const auto& boxes = GetLayout().boxes;
    for (int i = 0; i < int(boxes.size()); ++i)
        if (boxes[i].column && std::strcmp(boxes[i].column, column) == 0) return i;
    return -1;
}

// Box must be a real index: -1 would match every top-level box. On Misc. Options box 1 is a group,
// while box 0 is not, although both are top-level.
bool CUserRightsPage::IsGroup(int box) const {
    for (const Box& b : GetLayout().boxes)
        if (b.group == box) return true;
    return false;
}

// Looks at the heads above the box, not at its own check. For "Security" on Admin (box 7) it tests
// box 6, then box 0, and stops at -1. A top-level box has no head and gives true.
bool CUserRightsPage::GroupsOn(int box) const {
    const auto& boxes = GetLayout().boxes;
    for (int g = boxes[box].group; g >= 0; g = boxes[g].group)
        if (!m_checked[g]) return false;
    return true;
}

// Counts indirect membership: on Admin box 7 is in group 6 and, through it, in group 0. A head is
// not in its own group.
bool CUserRightsPage::InGroup(int box, int group) const {
    const auto& boxes = GetLayout().boxes;
    for (int g = boxes[box].group; g >= 0; g = boxes[g].group)
        if (g == group) return true;
    return false;
}

void CUserRightsPage::Load(const CQBDesktopUserOption& rights) {
    const auto& boxes = GetLayout().boxes;
    for (int i = 0; i < GetSize(); ++i) {
        // The null test must come first, as the select-all box has no member to read through.
        m_checked[i] = boxes[i].member && rights.*boxes[i].member;
        m_enabled[i] = true;
    }
}

// Writes the checks whether or not the boxes are enabled, so a right that Admin merely disabled in
// Open keeps its value.
void CUserRightsPage::Store(CQBDesktopUserOption& rights) const {
    const auto& boxes = GetLayout().boxes;
    for (int i = 0; i < GetSize(); ++i)
        if (boxes[i].member) rights.*boxes[i].member = m_checked[i];
}

void CUserRightsPage::Open() {
    const Layout& layout = GetLayout();
    for (int i = 0; i < SelectAllIndex(); ++i) {
        // The whole chain decides: with Admin (0) off and Web Settings (6) on, box 7 is still
        // disabled.
        m_enabled[i] = GroupsOn(i);
        if (!m_enabled[i] && layout.openUnchecksGroup) {
            m_checked[i] = false;
            m_checked[SelectAllIndex()] = false;
        }
    }
    // The loop leaves this box out, and it stays usable whatever the groups are.
    m_enabled[SelectAllIndex()] = true;
}

// The new state is recorded before the box's effect on others is applied. A box that heads no
// group changes only itself.
void CUserRightsPage::Click(int box, bool checked) {
    m_checked[box] = checked;
    if (box == SelectAllIndex())
        ClickSelectAll(checked);
    else if (IsGroup(box))
        ClickGroup(box, checked);
}

// Reaches nested groups in one pass: clicking box 0 on Admin sets boxes 1 to 24, including the
// heads 6 and 10, while clicking box 6 sets only 7 to 9. The clicked head is not in its own group,
// so it stays enabled and can be switched back.
void CUserRightsPage::ClickGroup(int group, bool checked) {
    for (int i = 0; i < SelectAllIndex(); ++i)
        if (InGroup(i, group)) {
            m_checked[i] = checked;
            m_enabled[i] = checked;
        }
    // With a group off the page is no longer fully checked, so the select-all box is cleared on
    // every page; switching a group on clears it only where the layout asks for that.
    if (!checked || GetLayout().groupOnUnchecksSelectAll) m_checked[SelectAllIndex()] = false;
}

void CUserRightsPage::ClickSelectAll(bool checked) {
    const auto& boxes = GetLayout().boxes;
    for (int i = 0; i < SelectAllIndex(); ++i) {
        m_checked[i] = checked;
        // Top-level boxes stay enabled, or nothing but the select-all box could switch the page on
        // again. On Misc. Options, clearing all disables boxes 2 and 3 but leaves 0 and 1 usable.
        if (boxes[i].group >= 0) m_enabled[i] = checked;
    }
}
