/*
 * Checks a schedule, stores it with its division in one transaction, and then looks for stored
 * games that occupy the same playing area. Save runs Validate first, so the writing part can rely
 * on at least one game, readable dates and names that resolve to ids. Game ids steer the writing:
 * a positive id updates a stored row and any other adds one, which is why the ids are put back
 * after a failed attempt. CheckConflicts is a separate step that writes nothing and asks the user
 * through message boxes.
 */
#include "client/core/schedules/ScheduleSave.h"

#include <memory>

#include "desktop/core/TransactionWork.h"
#include "platform/Notice.h"
#include "util/ProductCodes.h"
#include "data/QBDivisions.h"
#include "data/QBGames.h"
#include "data/QBSports.h"
#include "dbcore/VkTable.h"

namespace {

// Puts the time on the zero date, so that a day carried in the game's time value does not reach
// the stored start time or the comparison of times.
COleDateTime TimeOfDay(const COleDateTime& t) {
    COleDateTime time;
    time.SetTime(t.GetHour(), t.GetMinute(), t.GetSecond());
    return time;
}

// The counterpart of TimeOfDay: keeps the day and drops hours, minutes and seconds.
COleDateTime DateOnly(const COleDateTime& d) {
    COleDateTime date;
    date.SetDate(d.GetYear(), d.GetMonth(), d.GetDay());
    return date;
}

bool Readable(const COleDateTime& d) { return d.GetStatus() == COleDateTime::valid; }

// Seconds from midnight.
long Seconds(const COleDateTime& t) { return t.GetHour() * 3600L + t.GetMinute() * 60L + t.GetSecond(); }

// Set and game numbers count from 0 inside the schedule and from 1 in texts for the user.
CString Name(const CScheduleGame& g) {
    return CString::Sprintf("Game set %d, game %d", g.m_nGameSet + 1, g.m_nGameNumber + 1);
}

}  // namespace

COleDateTime CScheduleSave::EndTime(const COleDateTime& dtStart, int nHours, int nMinutes) {
    // A start at 23:30 with a length of 1:05 gives 84600 + 3900 - 60 = 88440 seconds. The wrap
    // below turns that into 2040, which is 00:34 on the next day. Because the last minute is left
    // out, a game may start at the very minute the one before it is over.
    long end = Seconds(dtStart) + nHours * 3600L + nMinutes * 60L - 60;
    end = ((end % 86400) + 86400) % 86400;
    COleDateTime time;
    time.SetTime(static_cast<int>(end / 3600), static_cast<int>(end / 60 % 60), static_cast<int>(end % 60));
    return time;
}

// Collects the lines of all games instead of stopping at the first bad one, so the user can
// correct them in one go. One game can add several lines.
CString CScheduleSave::Validate(const CSchedule& schedule) {
    if (schedule.Games().empty()) return "The schedule has no games to save.\r\n";
    CString lines;
    for (const CScheduleGame& g : schedule.Games()) {
        if (!Readable(g.GetDate())) lines += Name(g) + ": the date is not a date (MM/DD/YYYY).\r\n";
        if (!Readable(g.GetGameTime())) lines += Name(g) + ": the time is not a time (h:mm AM/PM).\r\n";
        // A negative id means that the name is not in the schedule's team list. Save looks the ids
        // up again by name and stores them without another test, so this check has to come before
        // it.
        if (schedule.GetTeamIDByName(g.GetHomeTeam()) < 0)
            lines += Name(g) + ": the home team \"" + g.GetHomeTeam() + "\" is not a team of the division.\r\n";
        if (schedule.GetTeamIDByName(g.GetAwayTeam()) < 0)
            lines += Name(g) + ": the visiting team \"" + g.GetAwayTeam() + "\" is not a team of the division.\r\n";
        // Two empty names are equal too, but they are left to the team checks above and not
        // reported as a team playing itself.
        if (!g.GetHomeTeam().IsEmpty() && g.GetHomeTeam() == g.GetAwayTeam())
            lines += Name(g) + ": \"" + g.GetHomeTeam() + "\" cannot play against itself.\r\n";
        // An empty area is allowed, and Save stores it as -1. Only a name that does not resolve is
        // refused.
        if (!g.GetPlayingArea().IsEmpty() && schedule.GetPlayingAreaIDByName(g.GetPlayingArea()) < 0)
            lines += Name(g) + ": \"" + g.GetPlayingArea() + "\" is not a playing area.\r\n";
    }
    return lines;
}

bool CScheduleSave::Save(CSchedule& schedule, long lQBDivisionID, const CScheduleSettings& settings,
                         CString& strError, bool* pFromDatabase) {
    if (pFromDatabase) *pFromDatabase = false;
    strError = Validate(schedule);
    // The length is tested on the sum, so 0 hours and 45 minutes pass while 0:00 does not. The
    // line is added to Validate's text, so both kinds of error are shown together.
    if (settings.hours < 0 || settings.minutes < 0 || settings.hours * 60 + settings.minutes < 1)
        strError += "The game length must be at least one minute.\r\n";
    if (!strError.IsEmpty()) return false;

    std::vector<CScheduleGame>& games = schedule.Games();
    // The ids as they were before the first attempt. Both a new attempt and the clean-up after a
    // failure restore the games from this list, so it must be filled before the transaction
    // starts.
    std::vector<long> idsBefore;
    for (const CScheduleGame& g : games) idsBefore.push_back(g.GetGameID());
    std::vector<size_t> vanished;

    // A failure is the database's unless a table refused a row or a game or
    // the division is gone.
    bool fromDatabase = true;
    const bool ok = VkRunInTransaction(strError, [&](CDatabase& db) {
        // Set anew because an earlier attempt may have left it false.
        fromDatabase = true;
        // Each attempt starts from the games as the window has them: the
        // ids a lost attempt gave were undone with it.
        for (size_t i = 0; i < games.size(); ++i) games[i].SetGameID(idsBefore[i]);
        vanished.clear();
        CQBGames table(&db);
        // Deletes the stored rows of games that are no longer in the schedule. The list itself is
        // cleared only after the transaction has succeeded, so a retry deletes them again.
        for (const CScheduleGame& g : schedule.DroppedGames())
            if (!table.Delete(g.GetGameID())) {
                strError = table.GetLastError();
                fromDatabase = table.IsLastErrorFromDatabase();
                return false;
            }

        // What the window writes of a stored game is its place in the
        // schedule; the game is read locked, as a score save leaves it, so
        // that a result entered meanwhile stays with it.
        for (size_t i = 0; i < games.size(); ++i) {
            CScheduleGame& g = games[i];
            CQBGame row;
            if (g.GetGameID() > 0) {
                // A negative result is an error, 0 means that the row is gone, and otherwise the
                // row is held locked for the update below.
                const int n = table.GetQBGameByIDForUpdate(g.GetGameID());
                if (n < 0) {
                    strError = table.GetLastError();
                    return false;
                }
                if (n == 0) {
                    // The loop goes on after a missing row, so that one refusal can name all the
                    // games that have vanished.
                    vanished.push_back(i);
                    continue;
                }
                // Starting from the stored row keeps the values that are not set below. A new game
                // starts from a default row instead.
                row = *table.GetAt(0);
            }
            row.SetGameSet(g.m_nGameSet);
            row.SetGameNumber(g.m_nGameNumber);
            row.SetMatchUp(g.GetMatchUp());
            const CString area = g.GetPlayingArea();
            row.SetPlayingAreaID(area.IsEmpty() ? -1 : schedule.GetPlayingAreaIDByName(area));
            row.SetGameTime(DateOnly(g.GetDate()));
            row.SetStartTime(TimeOfDay(g.GetGameTime()));
            // The end time is not held in the schedule: it follows from the start and the game
            // length, so a changed length moves the end of each stored game at the next save.
            row.SetEndTime(EndTime(g.GetGameTime(), settings.hours, settings.minutes));
            row.SetHomeTeamID(schedule.GetTeamIDByName(g.GetHomeTeam()));
            row.SetAwayTeamID(schedule.GetTeamIDByName(g.GetAwayTeam()));
            row.SetAddedBy(kQuorbellProductCode);
            if (g.GetGameID() > 0) {
                if (!table.Update(&row)) {
                    strError = table.GetLastError();
                    fromDatabase = table.IsLastErrorFromDatabase();
                    return false;
                }
            } else {
                const long id = table.Add(&row);
                if (id <= 0) {
                    strError = table.GetLastError();
                    // An add that yields neither an id nor an error text counts as a failure of
                    // the database and gets a text of its own, because the caller shows strError.
                    fromDatabase = table.IsLastErrorFromDatabase() || strError.IsEmpty();
                    if (strError.IsEmpty()) strError = "Could not retrieve new games id. Add may have failed.";
                    return false;
                }
                // The window's game takes its new id at once, before the transaction is through.
                // If a later step fails, the id has to be taken back.
                g.SetGameID(id);
            }
        }
        // Returning false here also undoes the deletes and the rows already written in this
        // attempt, so a schedule is not stored with some of its games left out.
        if (!vanished.empty()) {
            strError.Empty();
            for (size_t i : vanished)
                strError += Name(games[i]) + CString::Sprintf(" (game %ld) no longer exists", games[i].GetGameID()) +
                            ": save again to add it anew.\r\n";
            fromDatabase = false;
            return false;
        }

        // The division after its games, in the order a score save locks
        // them; read locked, so that the flag a score sets meanwhile stays.
        CQBDivisions divisions(&db);
        const int found = divisions.SelectByIDForUpdate(lQBDivisionID);
        // Another user's delete of the division is the database's refusal.
        if (found <= 0) {
            strError = found < 0 ? divisions.GetLastError() : divisions.RowGoneText();
            return false;
        }
        CQBDivision division = *divisions.GetAt(0);
        // The earliest and latest start are sought over all games by time of day, whatever their
        // date. front() is valid because Validate refuses a schedule without games.
        COleDateTime first = TimeOfDay(games.front().GetGameTime()), last = first;
        for (const CScheduleGame& g : games) {
            const COleDateTime t = TimeOfDay(g.GetGameTime());
            if (Seconds(t) < Seconds(first)) first = t;
            if (Seconds(t) > Seconds(last)) last = t;
        }
        division.SetQBDayOfPlayID(settings.dayOfPlayID);
        division.SetGameSets(settings.gameSets);
        division.SetGameLengthHour(settings.hours);
        division.SetGameLengthMinute(settings.minutes);
        division.SetScheduled(true);
        division.SetScheduleType(settings.scheduleType);
        division.SetSetting(settings.setting);
        division.SetStartTime(first);
        // The end comes from the latest start: with games at 18:00 and 19:05 and a length of 1:05,
        // the division runs from 18:00 to 20:09.
        division.SetEndTime(EndTime(last, settings.hours, settings.minutes));
        if (!divisions.Update(&division)) {
            strError = divisions.GetLastError();
            fromDatabase = divisions.IsLastErrorFromDatabase();
            return false;
        }
        // The change mark is part of the same transaction: if it cannot be set, the games and the
        // division are not stored either.
        return QBMarkSportsChanged(db, QBChangeOf::Division, lQBDivisionID, strError);
    });
    if (pFromDatabase) *pFromDatabase = !ok && fromDatabase;

    if (!ok) {
        // The order matters: first the ids of the failed attempt are taken back, then the vanished
        // games get -1. With -1 they take the Add path at the next save, whereas their old id
        // would be refused again.
        for (size_t i = 0; i < games.size(); ++i) games[i].SetGameID(idsBefore[i]);
        for (size_t i : vanished) games[i].SetGameID(-1);
        return false;
    }
    // The deletes are now final. Left in the list, these games would be deleted a second time by
    // the next save.
    schedule.DroppedGames().clear();
    return true;
}

CString CScheduleSave::ConflictQuestion(const CScheduleGame& game, const CString& strSportName,
                                        const CString& strDivisionName, long lOtherID,
                                        const CQBGameDescription& other, const COleDateTime& dtOtherDate,
                                        const COleDateTime& dtOtherTime, const CString& strOtherArea) {
    // The arguments follow the two blocks of the text, eight values each: first the game of the
    // schedule, then the stored game. A field added to one block needs its argument at the same
    // place.
    return CString::Sprintf(
        "The Game:\n\tGame Number:\t%d\n\tSport Name:\t%s\n\tDivision:\t\t%s\n\tHome Team:\t%s\n\tAway Team:\t%s\n"
        "\tDate:\t\t%s\n\tTime:\t\t%s\n\tArea:\t\t%s\n\nConflicts with:\n\tGame Number:\t%d\n\tSport Name:\t%s\n"
        "\tDivision:\t\t%s\n\tHome Team:\t%s\n\tAway Team:\t%s\n\tDate:\t\t%s\n\tTime:\t\t%s\n\tArea:\t\t%s\n\n"
        "Do you want to reschedule this game?\nPress Yes to go back to the schedule dialog and No to overide the "
        "conflict.",
        game.GetGameID(), strSportName, strDivisionName, game.GetHomeTeam(), game.GetAwayTeam(),
        game.GetDate().Format("%m/%d/%Y"), game.GetGameTime().Format("%I:%M %p"), game.GetPlayingArea(), lOtherID,
        other.sport, other.divisionOrBracket, other.homeTeam, other.awayTeam, dtOtherDate.Format("%m/%d/%Y"),
        dtOtherTime.Format("%I:%M %p"), strOtherArea);
}

int CScheduleSave::CheckConflicts(const CSchedule& schedule, const CScheduleSettings& settings,
                                  const CString& strSportName, const CString& strDivisionName) {
    // A look-up that fails is said, game by game, and the next game is
    // checked: it never passes for "no clash" in silence.
    const std::vector<CScheduleGame>& games = schedule.Games();
    for (size_t i = 0; i < games.size(); ++i) {
        const CScheduleGame& g = games[i];
        const long area = schedule.GetPlayingAreaIDByName(g.GetPlayingArea());
        // Without an area id there is nothing to search by, so the game is skipped without a
        // message.
        if (g.GetPlayingArea().IsEmpty() || area < 0) continue;
        CString question;
        CString failure;
        try {
            CQBGames table;
            const CQBGames::ConflictResult r = table.GetConflictingQBGames(
                DateOnly(g.GetDate()), TimeOfDay(g.GetGameTime()), g.GetGameID(), area, settings.hours,
                settings.minutes, false);
            // The three outcomes part here: an error leaves its text in failure, no clash goes on
            // to the next game, and a clash builds the question.
            if (r == CQBGames::ConflictError) {
                failure = table.GetLastError();
            } else if (r != CQBGames::Conflict) {
                continue;
            } else {
                const CQBGame other = *table.GetAt(0);
                const CString otherArea = schedule.GetPlayingAreaNameByID(other.GetPlayingAreaID());
                question = ConflictQuestion(g, strSportName, strDivisionName, other.GetID(),
                                            table.DescribeQBGame(&other), other.GetGameTime(), other.GetStartTime(),
                                            otherArea);
            }
        } catch (CDBException* e) {
            // An exception ends in the same message as an error result. It is caught by pointer,
            // so it has to be released with Delete.
            failure = VkDatabaseErrorText(e);
            e->Delete();
        }
        // An empty question at this point means that the look-up failed, as a clash has filled it
        // and a game without a clash has already left the loop round.
        if (question.IsEmpty()) {
            MessageBox(nullptr,
                       CString::Sprintf("The playing area of game %ld could not be checked:\r\n%s", g.GetGameID(),
                                        failure.str()),
                       "Error", MB_OK | MB_ICONERROR);
            continue;
        }
        // Yes stops the check, so later clashes are not asked about until the next run. No accepts
        // this clash and goes on with the next game.
        if (MessageBox(nullptr, question, "Information", MB_YESNO | MB_ICONSTOP) == IDYES) return static_cast<int>(i);
    }
    return -1;
}
