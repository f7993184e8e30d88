// What the schedule wizard does to a division's schedule, apart from its
// window: opening (the days of play of the sport, every playing area, the
// match-up template, the dates, the games of a new or of the stored
// schedule and the settings they are laid out with), the day of play and
// the number of game sets, the cells of the Instant layout's games grid and
// of the Custom layout's match-up grid, the default time or area, and OK
// (the save and the conflict check).
//
// A cell whose text does not read as the date or time it stands for is
// refused, named, and changes nothing: no game ever holds a date or time
// that is not one.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "client/core/schedules/MatchUpTemplate.h"
#include "client/core/schedules/Schedule.h"
#include "client/core/schedules/ScheduleSave.h"

class CScheduleWizardLogic {
public:
    enum ScheduleType { Instant = 0, Custom = 1 };
    enum Setting { FixedTime = 0, FixedPlayingArea = 1, Neither = 2 };

    struct DayOfPlay {
        CString name;
        long id = -1;
    };
    // What the opener hands over.
    struct Opening {
        long divisionID = -1;
        CString divisionName;
        std::vector<CScheduleTeam> teams;  // in team-number order
        bool scheduled = false;            // the stored schedule is edited
        long sportID = -1;
        CString programFolder;             // where vksched.ini lies
    };

    // The division's id, name and stored-schedule flag and its teams in
    // team-number order, into opening (the rest is left as it is). False
    // with the database's text, or "The division was not found.".
    static bool LoadDivision(long lDivisionID, Opening& opening, CString& strError);

    // The default value the time control starts with (12:00 PM).
    static COleDateTime DefaultTime();

    // Reads everything the wizard shows. A new schedule starts on the first
    // day of play, with the sport's game length (1 hour 5 minutes when it
    // has none), Instant and Fixed Time, the default number of game sets of
    // the template, and every game at the default time; a stored one with
    // the division's settings and games.
    // False with the database's text or the template's refusal.
    bool Open(const Opening& opening, CString& strError);

    CSchedule& GetSchedule() { return m_schedule; }
    const CSchedule& GetSchedule() const { return m_schedule; }
    const CMatchUpTemplate& GetTemplate() const { return m_template; }
    const std::vector<DayOfPlay>& GetDaysOfPlay() const { return m_daysOfPlay; }
    int GetDayOfPlayIndex() const { return m_nDayOfPlayIndex; }
    const CScheduleSettings& GetSettings() const { return m_settings; }
    bool IsScheduled() const { return m_bScheduled; }

    // Another day of play: its dates, and every game the date of its set.
    bool SelectDayOfPlay(int nIndex, CString& strError);
    void SetGameLength(int nHours, int nMinutes);
    void SetScheduleType(int nType);
    // Neither is for the Custom type only: Instant makes it Fixed Time.
    void SetSetting(int nSetting);

    // Whether choosing the Custom type opens the custom schedule wizard at
    // once: so unless the "Custom Wizard Popup" option turns it off.
    static bool CustomWizardPopsUp();

    // A typed number of game sets. Above the template's: refused with the
    // balloon's title and text, nothing changes.
    static constexpr const char* kTooManyGameSetsTitle = "Too many game sets.";
    bool ChangeGameSets(int nGameSets, CString& strTitle, CString& strText);

    // ---- the games grid of the Instant layout (sets from 0)
    bool EditSetDate(int nSet, const CString& strText, CString& strError);
    bool EditSetTime(int nSet, const CString& strText, CString& strError);
    void EditSetArea(int nSet, const CString& strText);
    // The first position's cell: with Fixed Time an area, handed on to the
    // positions after it through the area list; with Fixed Playing Area a
    // time (ParsePositionTime), handed on a game length apart. positions
    // gets the texts of every position's cell; false with the balloon's
    // title and text for a time that does not read (nothing changes). An
    // empty time changes nothing.
    bool EditFirstPosition(const CString& strValue, std::vector<CString>& positions, CString& strTitle,
                           CString& strText);
    // Another position's cell (from 0): a time with Fixed Playing Area, an
    // area otherwise.
    bool EditPosition(int nNumber, const CString& strText, CString& strError);

    // ---- the match-up grid of the Custom layout
    void EditGameTeams(CScheduleGame& game, const CString& strVisiting, const CString& strHome);
    bool EditGameDate(CScheduleGame& game, const CString& strText, CString& strError);
    bool EditGameTime(CScheduleGame& game, const CString& strText, CString& strError);
    void EditGameArea(CScheduleGame& game, const CString& strText);

    // The default value of the setting, given to every game in the Instant
    // layout (and in the Custom one while a new schedule shows its first
    // set), else to the games of the set shown.
    void ApplyDefaultTime(const COleDateTime& time, int nShownSet);
    void ApplyDefaultArea(const CString& strArea, int nShownSet);

    // OK: the save, then the conflict check. Returns false with the save's
    // text (pFromDatabase as CScheduleSave::Save gives it); on a saved
    // schedule backToSet is the game set to show again (a clash answered
    // Yes), or -1 when the wizard may close.
    bool Accept(const CString& strSportName, CString& strError, int& backToSet, bool* pFromDatabase = nullptr);

private:
    bool AppliesToAll(int nShownSet) const;

    Opening m_opening;
    CSchedule m_schedule;
    CMatchUpTemplate m_template;
    std::vector<DayOfPlay> m_daysOfPlay;
    int m_nDayOfPlayIndex = -1;
    CScheduleSettings m_settings;
    bool m_bScheduled = false;
};
