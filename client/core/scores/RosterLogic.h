// What the roster dialog does to the data, apart from its window: one
// team's roster as the grid shows it (with a game's stored statistics on a
// statistics sheet), adding a player by member number or participant id
// with the suspension and membership questions, marking the captain,
// removing players (optionally with their statistics) and storing a game's
// statistics sheet.
//
// Adding, marking and removing are written at once; the captain and the
// removal each run in one transaction, and so does storing a sheet: all of
// it or nothing. A formula statistic's column shows the value the formula
// gives over the row's own statistics, computed through its bound formula
// (CStatisticFormulas), "ERR" when it cannot be computed.
//
// Rights are checked here, where each command runs, not only by the window
// that disables its controls.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "data/SportStatistics.h"
#include "platform/CString.h"
#include "platform/OleDateTime.h"

class CDatabase;
class CQBStatistic;
class CStatisticFormulas;

// A statistic of the sport as a column of the sheet.
struct CRosterStatistic {
    CString name;       // stat_name: the column's heading
    CString column;     // column_name in the statistics table ("" when none)
    bool formula = false;  // computed from the others: a locked column
};

// One row of the grid: one roster row of the team.
struct CRosterLine {
    long participantID = -1;
    // The participant exists; a roster row whose participant is gone keeps
    // its id here and shows no name.
    bool found = false;
    CString name;  // "Last, First M"
    bool captain = false;
    bool played = false;
    bool originalPlayed = false;  // the "Played" state as loaded
    std::vector<CString> values;  // per statistic of the sheet, the cell text
};

// What the dialog shows when it opens.
struct CRosterSheet {
    CString statisticsTable;  // the sport's statistics table ("" when none)
    // A statistics sheet with statistic columns (the sport keeps statistics
    // in a table): the "Played" column and one column per statistic show.
    bool showStatistics = false;
    std::vector<CRosterStatistic> statistics;
    std::vector<CRosterLine> lines;
};

// A refusal or failure as the dialog shows it (a balloon's title and text).
struct CRosterError {
    CString title;
    CString text;
    // The database failed (shown in a message box), not a refusal.
    bool fromDatabase = false;
};

// A participant the participant dialog has just added.
struct CNewParticipant {
    long id = -1;
    bool eligible = true;
    CString lastName, firstName, mi;
};

class CRosterLogic {
public:
    // The team's roster in the term and sport (the program's current ones);
    // lGameID: the game of a statistics sheet (-1 for the roster editor).
    CRosterLogic(long lTeamID, long lTermID, long lSportID, long lGameID = -1);
    // The moment the holds of a player put on the roster are judged at;
    // the current time when none is set.
    using Clock = std::function<COleDateTime()>;
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    ~CRosterLogic();
    CRosterLogic(const CRosterLogic&) = delete;
    CRosterLogic& operator=(const CRosterLogic&) = delete;

    // Reads the roster. bStatisticsSheet: the sheet of the game, with the
    // sport's statistics when it keeps them; bEditScores: the game's stored
    // statistics are shown (their players played), else every player starts
    // unplayed with 0 everywhere. Rows by last name, then first name; rows
    // whose participant is gone first. False with the error when the
    // database cannot be read.
    bool Load(bool bStatisticsSheet, bool bEditScores, CRosterSheet& sheet, CRosterError& error);

    // The formula columns of a row worked out anew from its other cells
    // (the statistics of the last Load): the value the formula gives, "ERR"
    // when it cannot be computed (a reference to a name the sport lacks, an
    // unclosed bracket, a reference back to itself, a cell that is no
    // number). A division by zero gives 0.
    void ComputeFormulas(std::vector<CString>& values) const;

    // ---- adding a player
    enum class AddResult {
        Added,      // line is the new grid row
        Refused,    // error says why
        Declined,   // a question was answered No
        Cancelled,  // the participant dialog for a new member was cancelled
    };
    struct AddOutcome {
        AddResult result = AddResult::Refused;
        CRosterError error;
        CRosterLine line;
    };
    // Opens the participant dialog for a new participant with the member
    // number preset; false when it is cancelled.
    using NewParticipantDialog = std::function<bool(const CString& strMemberID, CNewParticipant& added)>;
    // Adds the participant with the member number (bParticipantID false:
    // the text as the member-number box gives it, compared through its
    // digest) or the participant id (bParticipantID true) to the roster. A
    // member number nobody has opens newParticipant when the user may add
    // participants and the option "New_Member_Check" is on. A player in
    // force of a hold of the team's term, sport or team is asked about once
    // per hold, a player already on another team of the sport once; any No
    // leaves the roster as it is. A player is on a team's roster once. On
    // the sheet of a game just scored (New Scores) the player's count holds
    // that cover the game are counted down with the roster row, in its
    // transaction, and listed with the holds the game counted: the score
    // counted the roster as it was before the sheet, and a delete of the
    // result gives them back.
    AddOutcome AddToRoster(const CString& strID, bool bParticipantID, const NewParticipantDialog& newParticipant);

    // The questions of AddToRoster.
    static CString SuspendedQuestion(const CString& strName);
    // teams: per roster row elsewhere in the sport, the team and its league.
    static CString MembershipQuestion(const CString& strName,
                                      const std::vector<std::pair<CString, CString>>& teams);

    // ---- captain and removal
    // Makes the participant the captain and takes the mark from the
    // current captain (-1 when there is none), in one transaction. The
    // current captain chosen again stays captain.
    bool MarkAsCaptain(long lCurrentCaptainID, long lParticipantID, CRosterError& error);
    // Takes the participants off the roster, with every statistics row of
    // theirs for this team when bStatistics, in one transaction: all of it
    // or nothing.
    bool RemovePlayers(const std::vector<long>& participantIDs, bool bStatistics, CRosterError& error);
    static CString RemoveQuestion(int nCount);
    static constexpr const char* kRemoveStatisticsQuestion = "Remove all Statistics also?";

    // ---- the statistics sheet
    // Stores the sheet of the game in one transaction: a player who had
    // played and is no longer ticked loses this game's row (of this team),
    // a ticked player's row is written (added, or updated when it exists)
    // with every statistic that has a column: a plain one's typed number
    // (an empty cell is 0), a formula's value over the row (0 for "ERR").
    // Rows whose participant is gone are passed over. A cell that is no
    // number refuses the whole sheet before anything is written: badLine
    // and badStatistic say which (else -1). On an edited game's sheet a
    // row to write that another user changed, removed or stored since the
    // sheet was loaded, and a row to delete that another user changed or
    // stored since, refuse the whole sheet with nothing written (a row to
    // delete that is gone already is passed over). False with the error.
    bool StoreStatistics(const std::vector<CRosterLine>& lines, CRosterError& error, int& badLine,
                         int& badStatistic);

    // Asks a Yes/No question titled "Question" through the notice layer.
    static bool Ask(const CString& strQuestion);

    static constexpr const char* kNotFoundTitle = "Participant not found.";
    static constexpr const char* kErrorTitle = "Error.";
    static constexpr const char* kValidationTitle = "Validation Errors";
    static constexpr const char* kWarningTitle = "Warning";
    static constexpr const char* kSelectOneCaptain = "Select one participant to be captain.";
    static constexpr const char* kDeleteRosterTitle = "Delete Roster Error.";
    static constexpr const char* kDeleteStatisticsTitle = "Delete Statistics Error.";
    static constexpr const char* kStatisticsTitle = "Statistics Error.";
    static constexpr const char* kNoRight = "You do not have the right to change rosters.";
    static constexpr const char* kFormulaError = "ERR";

private:
    // Per statistic of the sheet, the row's value: a plain statistic's
    // typed number (0 for an empty cell), a formula's value over them;
    // computed is false (and the value 0) for a cell that is no number and
    // a formula that cannot be computed.
    void RowValues(const std::vector<CString>& texts, std::vector<double>& values,
                   std::vector<bool>& computed) const;
    // m_inputs of the sport's statistics (m_statistics and m_formulas set).
    void FindInputs(const std::vector<CQBStatistic>& statistics);
    // A grid row for a participant just put on the roster.
    CRosterLine NewLine(long lParticipantID, const CString& strName) const;
    // The roster row itself (with the countdown of a New Scores sheet) of
    // the participant named so; false with the table's text.
    bool AddRow(long lParticipantID, const CString& strName, CRosterError& error) const;
    // The countdown of a player added on a New Scores sheet, on the add's
    // connection: the player's count holds in force that cover the played
    // game count one game down and join the game's counted holds.
    bool CountDownAddedPlayer(CDatabase& db, long lParticipantID, CRosterError& error) const;
    // The team's sport marked changed, the last step of each roster write.
    bool MarkTeamChanged(CDatabase& db, CRosterError& error, const char* pszTitle) const;

    long m_lTeamID;
    long m_lTermID;
    long m_lSportID;
    long m_lGameID;
    // Loaded as the sheet of a game just scored (not Edit Scores).
    bool m_bNewScoresSheet = false;
    CString m_strStatisticsTable;
    std::vector<CRosterStatistic> m_statistics;
    std::unique_ptr<CStatisticFormulas> m_formulas;
    // Per statistic, the plain statistics whose cells its value reads
    // (itself for a plain one; through the formulas it names, for a formula).
    std::vector<std::vector<size_t>> m_inputs;
    // An edited game's sheet: its rows as loaded (or as its last store
    // wrote them), by participant; a store writes a row only while it is
    // stored as the sheet has it, and none that another user stored since;
    // it deletes a row of an unticked player on the same terms.
    bool m_bComparesRows = false;
    std::map<long, CSportStatistic> m_loadedRows;
    Clock m_clock;
};
