// What the leagues dialog does to the data, apart from its window: the
// leagues and sub-leagues of a sport as the dialog lists them, the checks
// of a typed name against the listed ones, and every add, rename and
// delete, each written at once on a table object of its own. A delete
// (one league, one sub-league, all sub-leagues of a league or all leagues
// of the sport) is one transaction: it removes everything or nothing, and
// the dialog then lists what the database holds.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "util/DialogModes.h"
#include "data/QBDesktopUserOptions.h"

// A league or sub-league as listed.
struct CLeagueItem {
    long id = -1;
    CString name;
};

// A top league with its sub-leagues.
struct CLeagueTreeItem : CLeagueItem {
    std::vector<CLeagueItem> subs;
};

// What the dialog's buttons look like for a user and a mode.
struct CLeaguesButtons {
    bool addLeague = false, addSub = false;
    bool editLeague = false, editSub = false;
    bool deleteLeague = false, deleteSub = false, resetSubs = false, reset = false;
    // The rename buttons are hidden in New Season.
    bool editShown = true;
    CString closeText = "Close";
};

class CLeaguesLogic {
public:
    // Modes: 1 maintenance, 2 a step of New Season (deletes ask nothing and
    // "Reset" removes the league rows only: New Season has emptied the
    // sport already).
    CLeaguesLogic(long lSportID, long nMode) : m_lSportID(lSportID), m_nMode(nMode) {}

    static CLeaguesButtons Buttons(const CQBDesktopUserOption& rights, long nMode);

    // The top leagues of the sport by name, each with its sub-leagues.
    // False with the reason when the database cannot be read.
    bool Load(std::vector<CLeagueTreeItem>& leagues, CString& strError) const;

    // The questions before a delete, and asking them (titled "Question",
    // Yes and No, stop icon). In New Season nothing is asked: true.
    static CString DeleteLeagueQuestion(const CString& strName);
    static CString DeleteSubQuestion(const CString& strName);
    static CString ResetQuestion();
    static CString ResetSubsQuestion();
    bool Confirm(const CString& strQuestion) const;

    // Adds a top league (parent 0) or a sub-league of a listed league. A
    // name the listed leagues (or the league's listed sub-leagues) already
    // have, letter case included, is refused before the database is
    // asked. The new id, or -1 with the text to show in strError.
    long AddLeague(const CString& strName, const std::vector<CLeagueTreeItem>& listed, CString& strError) const;
    long AddSub(const CLeagueTreeItem& league, const CString& strName, CString& strError) const;

    // Renames a league or a sub-league (also to its own name). With
    // pShownName, the name the dialog shows, one another user renamed since
    // is refused with CQBLeagues::kChangedByAnotherUserText.
    bool Rename(long lID, const CString& strName, CString& strError, const CString* pShownName = nullptr) const;

    // One league or sub-league with everything below it.
    bool Delete(long lID, CString& strError) const;
    // Every sub-league of the league.
    bool ResetSubs(long lLeagueID, CString& strError) const;
    // Every league of the sport.
    bool Reset(CString& strError) const;

    static constexpr const char* kLeagueExists = "League name already exists.";
    static constexpr const char* kSubExists = "Sub-League already exists.";

private:
    long m_lSportID;
    long m_nMode;
};
