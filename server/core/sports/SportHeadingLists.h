// The standings headings of the sport dialog: the Selected list (the
// sport's columns in their order) and the Available list (what can still be
// chosen), with the rules of the models read from vkqbserv.ini.
//
// "Blank" is an empty column: it stays available and can be chosen any
// number of times. A heading with sub-headings is chosen with one of them
// and stored as "heading:sub-heading"; the plain heading stays available.
// While "Ranking" is selected the rankings switches apply.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"
#include "server/core/sports/ServerIniFile.h"

class CSportHeadingLists {
public:
    static constexpr const char* kBlank = "Blank";
    static constexpr const char* kRanking = "Ranking";
    // The sort options a model outside the five with their own standings
    // gets with its default headings; each Descending.
    static constexpr const char* kDefaultSorts[3] = {"Winning Percentage", "Wins", "Rating Score"};

    explicit CSportHeadingLists(const CServerIniFile& ini) : m_ini(ini) {}

    const CServerIniFile& Ini() const { return m_ini; }
    const CStringArray& Selected() const { return m_selected; }
    // In the order of [Headings] All (the dialog's list sorts them).
    const CStringArray& Available() const { return m_available; }

    // An existing sport's headings: Available holds every heading not among
    // them, and "Blank".
    void SetSelected(const CStringArray& headings);
    // Selected becomes the model's default headings, Available as above.
    void RestoreDefaults(const CString& strModel);

    // The sub-headings a heading is chosen with (none: chosen by itself).
    CStringArray SubHeadings(const CString& strHeading) const { return m_ini.GetSubHeadings(strHeading); }

    enum class EChoice { Added, AlreadySelected };
    // Appends the heading, or "heading:sub-heading" when a sub-heading is
    // given. A plain heading other than "Blank" leaves Available; a pair
    // already selected is refused.
    EChoice Choose(const CString& strHeading, const CString& strSubHeading = CString());
    // Removes the entry at the index; a plain heading other than "Blank"
    // goes back to Available. False for an index out of range.
    bool Remove(int nIndex);
    // Moves the entry one place; the new index, or -1 when it cannot move.
    int MoveUp(int nIndex);
    int MoveDown(int nIndex);

    bool HasRanking() const;

    // The scoring model a model starts with: 1 Sets, 2 Pins, else 0 Head
    // to Head.
    static int ScoringModelOf(const CString& strModel);
    // False for the models with standings sorted their own way.
    static bool TakesDefaultSorts(const CString& strModel);

private:
    void FillAvailable();

    const CServerIniFile& m_ini;
    CStringArray m_selected;
    CStringArray m_available;
};
