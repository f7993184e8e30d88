// What the division dialog does to the data, apart from its window: a
// division with its teams, the places check of a division
// sorted by hand, saving the division with its teams' places, and the
// immediate edits of one team (its name, its jersey colour).
//
// A save writes the division (the divisions table adds, renames or deletes
// its teams and drops its games on a new team count) and then every team's
// place, all in one transaction: after a refusal the database holds what it
// held before. What the dialog may change follows the mode it was opened
// in: adding (modes 0 and 2) takes the right to add divisions, editing
// (mode 1) the right to edit them.
#pragma once

#include <functional>

#include <map>
#include <vector>

#include "platform/CString.h"

// The division-level fields of the dialog.
struct CDivisionForm {
    CString name;
    long leagueID = -1;
    int numberOfTeams = 0;
    bool manualSort = false;
    // Editing: the columns whose controls still show what they showed of
    // the stored division; they stay as stored.
    std::function<bool(const char*)> keepStored = {};
};

// One row of the team grid.
struct CDivisionTeam {
    long id = -1;
    CString name;
    // The name of its jersey colour, empty when it has none.
    CString color;
    int place = 0;
};

// What the dialog keeps of the stored division between saves.
struct CDivisionState {
    long divisionID = -1;
    // The division exists: a save updates it.
    bool stored = false;
    // It has a schedule.
    bool scheduled = false;
    // A result was entered: its team count is frozen.
    bool gamePlayed = false;
    // The team count as last loaded or saved.
    int loadedNumberOfTeams = 0;
    // The division's fields as Open read them or the last save wrote them:
    // a save writes only while the stored row still holds them.
    CDivisionForm loaded;
};

// Where a refused save points the user.
enum class CDivisionField { Name, ManualSort };

struct CDivisionRefusal {
    CString title;
    CString text;
    CDivisionField at = CDivisionField::Name;
    // The database failed (a lock another user holds past the lock wait,
    // a lost connection): no fault of the form, told in a message box that
    // stays, never as validation errors. The title is then empty.
    bool fromDatabase = false;
    // Another user changed or deleted the division since it was read: the
    // window reads it again.
    bool stale = false;
};

// Refused: the edit breaks a rule (a right, the team's checks), told as a
// validation error; Failed: the database failed (a lock another user holds
// past the lock wait), told in a message box.
enum class CTeamEditResult { Done, NoTeam, Refused, Failed };

// What the division dialog hands to the schedule wizard: the division, its
// scheduled flag, the number of teams of the field, and the team names and
// ids (as texts) in grid order.
struct CScheduleWizardRequest {
    long divisionID = -1;
    CString divisionName;
    bool scheduled = false;
    int numberOfTeams = 0;
    std::vector<CString> teamNames;
    std::vector<CString> teamIDs;
};

class CDivisionLogic {
public:
    static constexpr const char* kValidationTitle = "Validation Errors.";
    static constexpr const char* kNoLeagues = "No leagues exist. You must add leagues before adding divisions.";
    static constexpr const char* kPlacesTitle = "Entry error.";
    static constexpr const char* kPlacesText = "Places for manual sorting are incorrect.\r\n  Must have a placing for each team.";

    // "<None>" and the colour names, separated by tabs.
    static CString ColorChoices();
    static bool UsesJerseyColors(long lSportID);

    // Reads the division into form and state. With Manual Sort off every
    // team first gets its position in the sport's standings order as its
    // place. found is false (and state empty) when there is no such
    // division; false with the reason when the database cannot be read,
    // and when the places cannot be written (a team another user's save
    // holds locked): then form and state are read all the same, and no
    // place is written.
    static bool Open(long lDivisionID, long lSportID, CDivisionForm& form, CDivisionState& state, bool& found,
                     CString& strError);
    // The division's teams by team number, with their colour names.
    static bool LoadTeams(long lDivisionID, std::vector<CDivisionTeam>& teams, CString& strError);

    // The manual-sort check: each place from 1 to nTeams is held by exactly
    // one of the teams that stay (numbered up to nTeams). teamNumbers gives
    // each row's team number by id; rows of unknown teams do not count.
    static bool PlacesComplete(int nTeams, const std::vector<CDivisionTeam>& rows,
                               const std::map<long, int>& teamNumbers);

    // Saves the form (a new division when state.stored is false) and the
    // rows' places (their place with Manual Sort on, 0 with it off) in one
    // transaction. On success state holds the saved division: its id, the
    // scheduled flag (cleared by a new team count) and the team count; on
    // failure it is unchanged and refusal says why. A stored division whose
    // name, league, team count or Manual Sort another user changed since
    // state.loaded is refused with CQBDivisions::kChangedByAnotherUserText,
    // nothing written. An edit that changes neither the fields nor a place
    // writes nothing, marks no sport changed and takes no lock.
    static bool Save(int nMode, const CDivisionForm& form, const std::vector<CDivisionTeam>& rows,
                     CDivisionState& state, CDivisionRefusal& refusal);

    // A team's new name (no longer the default one) or jersey colour
    // ("<None>" for none; a name not stored yet is added to the colours),
    // written at once. NoTeam when the team is gone; Refused or Failed with
    // the text to show. With pShownName (the name the grid showed before the
    // edit) a team another user renamed since is refused with
    // CQBTeams::kChangedByAnotherUserText.
    static CTeamEditResult RenameTeam(int nMode, long lTeamID, const CString& strName, CString& strError,
                                      const CString* pShownName = nullptr);
    static CTeamEditResult SetTeamColor(int nMode, long lTeamID, const CString& strColor, CString& strError);

    // Ranks the league's teams again after its scores were recalculated.
    static bool RankLeague(long lLeagueID, CString& strError);
};
