/*
 * Holds the state of the schedule wizard and turns its edits into changes of the schedule.
 * LoadDivision fills the opening data, and Open resets everything and either loads the stored
 * games or builds new ones from the match-up template. The edit methods then change m_schedule and
 * m_settings in memory, and Accept hands both to CScheduleSave. The schedule type and the setting
 * decide whether a position cell means a time or an area, and how far a default value reaches.
 */
#include "client/core/schedules/ScheduleWizardLogic.h"

#include <cstdlib>

#include "desktop/core/TransactionWork.h"
#include "data/Options.h"
#include "data/QBDayOfPlays.h"
#include "data/QBDivisions.h"
#include "data/QBSports.h"
#include "data/QBTeams.h"
#include "client/core/schedules/ScheduleLayout.h"
#include "dbcore/VkTable.h"

namespace {

// Selects both the reader and the wording of the error in ReadCell.
enum class CellKind { Date, Time };

// Reads a date or time cell and hands the value to apply; false, with the
// cell named, when the text is not one.
template <class Apply>
bool ReadCell(CellKind kind, const CString& strWhat, const CString& strText, CString& strError, Apply apply) {
    // The value is handed on only after it has been read, so a bad text leaves the schedule as it
    // was. An empty cell does read, and apply then gets the empty value, which clears the date or
    // time.
    COleDateTime value;
    const bool read = kind == CellKind::Time ? CScheduleLayout::ReadTime(strText, value)
                                         : CScheduleLayout::ReadDate(strText, value);
    if (!read) {
        strError = strWhat + ": \"" + strText +
                   (kind == CellKind::Time ? "\" is not a time (h:mm AM/PM)." : "\" is not a date (MM/DD/YYYY).");
        return false;
    }
    apply(value);
    return true;
}

CString SetName(int nSet) { return CString::Sprintf("Game set %d", nSet + 1); }

CString GameName(const CScheduleGame& game) {
    return CString::Sprintf("Game set %d, game %d", game.m_nGameSet + 1, game.m_nGameNumber + 1);
}

}  // namespace

// Noon on the zero date. Open gives it to the games of a new schedule.
COleDateTime CScheduleWizardLogic::DefaultTime() {
    COleDateTime time;
    time.SetTime(12, 0, 0);
    return time;
}

bool CScheduleWizardLogic::LoadDivision(long lDivisionID, Opening& opening, CString& strError) {
    return VkRunGuarded(strError, [&] {
        CQBDivisions divisions;
        // Both an error and a missing division end here. An empty error text tells that the
        // division was simply not found.
        if (divisions.GetQBDivisionByID(lDivisionID, "", "") <= 0) {
            strError = divisions.GetLastError().IsEmpty() ? CString("The division was not found.")
                                                          : divisions.GetLastError();
            return false;
        }
        const CQBDivision& division = *divisions.GetAt(0);
        CQBTeams teams(divisions.GetDatabase());
        if (teams.ListQBTeamsOfDivisionByNumber(lDivisionID) < 0) {
            strError = teams.GetLastError();
            return false;
        }
        // The output is filled only after both reads have succeeded, so a failure leaves opening
        // as the caller passed it. The sport and the program folder are not set here, though Open
        // needs them.
        opening.divisionID = lDivisionID;
        opening.divisionName = division.GetDivisionName();
        opening.scheduled = division.GetScheduled();
        opening.teams.clear();
        for (int i = 0; i < teams.GetSize(); ++i)
            opening.teams.push_back({teams.GetAt(i)->GetTeamName(), teams.GetAt(i)->GetID()});
        return true;
    });
}

// The steps depend on each other: the teams come first because the template is chosen by their
// number, the template gives the default number of game sets, and that number is needed to build
// the games. If a step fails, the state is only partly filled, so the object should not be used
// until another Open succeeds.
bool CScheduleWizardLogic::Open(const Opening& opening, CString& strError) {
    m_opening = opening;
    m_bScheduled = opening.scheduled;
    m_settings = CScheduleSettings();
    // -1 means that no day of play is selected, and then no dates are loaded further down.
    m_nDayOfPlayIndex = -1;
    m_daysOfPlay.clear();
    m_schedule = CSchedule();
    m_schedule.SetTeams(opening.teams);
    try {
        CQBDayOfPlays days;
        const int n = days.GetQBDayOfPlaysByQBSportID(opening.sportID, "id, dop_name", "");
        if (n < 0) {
            strError = days.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i) m_daysOfPlay.push_back({days.GetAt(i)->GetDOPName(), days.GetAt(i)->GetID()});

        if (!m_bScheduled) {
            m_nDayOfPlayIndex = m_daysOfPlay.empty() ? -1 : 0;
            // The fallback length of 1:05 stays when the sport cannot be read or has no default
            // length of its own.
            m_settings.hours = 1;
            m_settings.minutes = 5;
            CQBSports sports(days.GetDatabase());
            if (sports.GetQBSportByID(opening.sportID, "default_hour, default_minute", "") > 0) {
                const CQBSport& sport = *sports.GetAt(0);
                // Only 0:00 counts as no default: a sport with 0 hours and 45 minutes gives games
                // of 45 minutes.
                if (sport.GetDefaultHour() != 0 || sport.GetDefaultMinute() != 0) {
                    m_settings.hours = sport.GetDefaultHour();
                    m_settings.minutes = sport.GetDefaultMinute();
                }
            }
        } else {
            CQBDivisions divisions(days.GetDatabase());
            if (divisions.GetQBDivisionByID(opening.divisionID, "", "") > 0) {
                const CQBDivision& d = *divisions.GetAt(0);
                // If the stored day of play is not in the sport's list, the index stays -1 and
                // dayOfPlayID keeps its own -1.
                for (size_t i = 0; i < m_daysOfPlay.size(); ++i)
                    if (m_daysOfPlay[i].id == d.GetQBDayOfPlayID()) m_nDayOfPlayIndex = static_cast<int>(i);
                m_settings.gameSets = d.GetGameSets();
                m_settings.hours = d.GetGameLengthHour();
                m_settings.minutes = d.GetGameLengthMinute();
                m_settings.scheduleType = d.GetScheduleType();
                m_settings.setting = d.GetSetting();
            }
        }
    } catch (CDBException* e) {
        strError = VkDatabaseErrorText(e);
        e->Delete();
        return false;
    }

    if (!m_schedule.LoadPlayingAreas(strError)) return false;
    m_template.Read(CMatchUpTemplate::PathIn(opening.programFolder), m_schedule.GetNumberOfTeams());
    // This covers a new schedule, which has no number yet, and also a scheduled division stored
    // with 0 game sets.
    if (m_settings.gameSets <= 0)
        m_settings.gameSets = CSchedule::DefaultGameSets(m_schedule.GetNumberOfTeams(), m_template.GetGameSets());
    if (m_nDayOfPlayIndex >= 0) {
        m_settings.dayOfPlayID = m_daysOfPlay[m_nDayOfPlayIndex].id;
        if (!m_schedule.LoadDates(m_settings.dayOfPlayID, strError)) return false;
    }
    // Stored games keep their own times, so a scheduled division returns before the default time
    // is applied.
    if (m_bScheduled) return m_schedule.LoadStoredGames(opening.divisionID, strError);
    if (!m_schedule.BuildFromTemplate(m_template, m_settings.gameSets, strError)) return false;
    // The games take the default value the time control shows.
    m_schedule.SetTimeOfAll(DefaultTime());
    return true;
}

bool CScheduleWizardLogic::SelectDayOfPlay(int nIndex, CString& strError) {
    // An index outside the list, such as -1 for no selection, is no error and changes nothing.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_daysOfPlay.size())) return true;
    // The dates are loaded before the selection is recorded, so after a failure the index and the
    // settings still name the old day of play.
    if (!m_schedule.LoadDates(m_daysOfPlay[nIndex].id, strError)) return false;
    m_nDayOfPlayIndex = nIndex;
    m_settings.dayOfPlayID = m_daysOfPlay[nIndex].id;
    m_schedule.ApplySetDates();
    return true;
}

void CScheduleWizardLogic::SetGameLength(int nHours, int nMinutes) {
    m_settings.hours = nHours;
    m_settings.minutes = nMinutes;
}

void CScheduleWizardLogic::SetScheduleType(int nType) {
    // Any value other than Custom becomes Instant.
    m_settings.scheduleType = nType == Custom ? Custom : Instant;
    // Instant has no Neither, so a switch from Custom with that setting falls back to FixedTime.
    // FixedPlayingArea is kept.
    if (m_settings.scheduleType == Instant && m_settings.setting != FixedPlayingArea) m_settings.setting = FixedTime;
}

void CScheduleWizardLogic::SetSetting(int nSetting) {
    // The same rule as in SetScheduleType, seen from the other side. Whichever of the two is
    // called last, Instant and Neither do not end up together. Unknown values become FixedTime in
    // the next line.
    if (nSetting == Neither && m_settings.scheduleType == Instant) nSetting = FixedTime;
    m_settings.setting = nSetting == FixedPlayingArea || nSetting == Neither ? nSetting : FixedTime;
}

bool CScheduleWizardLogic::ChangeGameSets(int nGameSets, CString& strTitle, CString& strText) {
    // The template sets the upper limit, as there are no match-ups to take further sets from.
    if (nGameSets > m_template.GetGameSets() || nGameSets < 0) {
        strTitle = kTooManyGameSetsTitle;
        strText = CString::Sprintf("The number of game sets cannot excede %d.", m_template.GetGameSets());
        return false;
    }
    // SetGameSets can refuse as well and then supplies the text itself. The settings take the new
    // number only once the schedule has accepted it.
    if (!m_schedule.SetGameSets(nGameSets, m_template, strText)) {
        strTitle = kTooManyGameSetsTitle;
        return false;
    }
    m_settings.gameSets = nGameSets;
    return true;
}

bool CScheduleWizardLogic::EditSetDate(int nSet, const CString& strText, CString& strError) {
    return ReadCell(CellKind::Date, SetName(nSet), strText, strError,
                    [&](const COleDateTime& date) { m_schedule.SetDateOfSet(nSet, date); });
}

bool CScheduleWizardLogic::EditSetTime(int nSet, const CString& strText, CString& strError) {
    return ReadCell(CellKind::Time, SetName(nSet), strText, strError,
                    [&](const COleDateTime& time) { m_schedule.SetTimeOfSet(nSet, time); });
}

void CScheduleWizardLogic::EditSetArea(int nSet, const CString& strText) { m_schedule.SetAreaOfSet(nSet, strText); }

// Fills the whole row of positions from its first cell and writes the same values into the games.
// With FixedTime the cell holds an area, otherwise a time. The caller gets the texts back in
// positions to show them in the grid.
bool CScheduleWizardLogic::EditFirstPosition(const CString& strValue, std::vector<CString>& positions,
                                             CString& strTitle, CString& strText) {
    const int count = m_template.GetPositions();
    positions.clear();
    if (m_settings.setting == FixedTime) {
        // An area that is not in the list is still taken for the first position, and the ones
        // after it start at the top of the list.
        positions = CScheduleLayout::PositionAreas(m_schedule.GetPlayingAreas(), strValue, count);
        for (int k = 0; k < static_cast<int>(positions.size()); ++k) m_schedule.SetAreaOfPosition(k, positions[k]);
        return true;
    }
    CString value = strValue;
    // An empty time cell is accepted but hands nothing on: positions comes back empty and the
    // games keep their times.
    if (value.Trim().IsEmpty()) return true;
    COleDateTime first;
    if (!CScheduleLayout::ParsePositionTime(value, first)) {
        strTitle = CScheduleLayout::kTimeFormatTitle;
        strText = CScheduleLayout::kTimeFormatText;
        return false;
    }
    // With 6:30 typed and a length of 1:05 the positions get 06:30 PM, 07:35 PM and 08:40 PM. The
    // length is the one set at this moment, so a later SetGameLength does not move these times.
    const std::vector<COleDateTime> times =
        CScheduleLayout::PositionTimes(first, m_settings.hours, m_settings.minutes, count);
    for (int k = 0; k < static_cast<int>(times.size()); ++k) {
        m_schedule.SetTimeOfPosition(k, times[k]);
        positions.push_back(CScheduleLayout::TimeText(times[k]));
    }
    return true;
}

// Changes one position and leaves the others alone, unlike EditFirstPosition. The text is a time
// only under FixedPlayingArea. An area is stored as typed, and a wrong name is found only when the
// schedule is saved.
bool CScheduleWizardLogic::EditPosition(int nNumber, const CString& strText, CString& strError) {
    if (m_settings.setting != FixedPlayingArea) {
        m_schedule.SetAreaOfPosition(nNumber, strText);
        return true;
    }
    return ReadCell(CellKind::Time, CString::Sprintf("Game %d", nNumber + 1), strText, strError,
                    [&](const COleDateTime& time) { m_schedule.SetTimeOfPosition(nNumber, time); });
}

void CScheduleWizardLogic::EditGameTeams(CScheduleGame& game, const CString& strVisiting, const CString& strHome) {
    m_schedule.SetTeamsOfGame(game, strVisiting, strHome);
}

bool CScheduleWizardLogic::EditGameDate(CScheduleGame& game, const CString& strText, CString& strError) {
    return ReadCell(CellKind::Date, GameName(game), strText, strError,
                    [&](const COleDateTime& date) { game.SetDate(date); });
}

bool CScheduleWizardLogic::EditGameTime(CScheduleGame& game, const CString& strText, CString& strError) {
    return ReadCell(CellKind::Time, GameName(game), strText, strError,
                    [&](const COleDateTime& time) { game.SetGameTime(time); });
}

void CScheduleWizardLogic::EditGameArea(CScheduleGame& game, const CString& strText) { game.SetPlayingArea(strText); }

// On a custom schedule a default value reaches all sets only while the division is unscheduled and
// the first set is shown. After that it changes just the shown set, so values entered for other
// sets survive.
bool CScheduleWizardLogic::AppliesToAll(int nShownSet) const {
    return m_settings.scheduleType == Instant || (!m_bScheduled && nShownSet == 0);
}

void CScheduleWizardLogic::ApplyDefaultTime(const COleDateTime& time, int nShownSet) {
    if (AppliesToAll(nShownSet))
        m_schedule.SetTimeOfAll(time);
    else
        m_schedule.SetTimeOfSet(nShownSet, time);
}

void CScheduleWizardLogic::ApplyDefaultArea(const CString& strArea, int nShownSet) {
    if (AppliesToAll(nShownSet))
        m_schedule.SetAreaOfAll(strArea);
    else
        m_schedule.SetAreaOfSet(nShownSet, strArea);
}

// Saves first and checks for clashes afterwards, so the result is true even if the user wants to
// go back. The caller has to look at backToSet as well: a value of 0 or more is the set to show
// again, though the schedule is already stored.
bool CScheduleWizardLogic::Accept(const CString& strSportName, CString& strError, int& backToSet,
                                  bool* pFromDatabase) {
    backToSet = -1;
    if (!CScheduleSave::Save(m_schedule, m_opening.divisionID, m_settings, strError, pFromDatabase)) return false;
    // From here on AppliesToAll treats the division as scheduled, also when a clash sends the user
    // back to the window.
    m_bScheduled = true;
    const int clash = CScheduleSave::CheckConflicts(m_schedule, m_settings, strSportName, m_opening.divisionName);
    // CheckConflicts returns an index into the games, while the window needs the game set that the
    // game belongs to.
    if (clash >= 0) backToSet = m_schedule.Games()[clash].m_nGameSet;
    return true;
}

// The wizard pops up unless a stored flag says otherwise. A missing option, a failed query and an
// exception all give true, and so does a flag without a leading number, since atoi reads it as 0.
bool CScheduleWizardLogic::CustomWizardPopsUp() {
    try {
        CQBOptions options;
        if (options.GetQBOptionByOption("Custom Wizard Popup", "flag") <= 0) return true;
        return std::atoi(options.GetAt(0)->GetFlag()) == 0;
    } catch (CDBException* e) {
        e->Delete();
        return true;
    }
}
