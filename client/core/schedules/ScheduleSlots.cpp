/*
 * Works out how many dates and games a custom schedule needs, loads the lists to choose from, and
 * spreads the chosen dates, times and areas over the games. Assign compares the needs with the
 * chosen slots first and changes no game until both checks have passed. These checks also keep its
 * indexes inside the lists. The start times come from CScheduleLayout, so both wizards step and
 * wrap at midnight in the same way.
 */
#include "client/core/schedules/ScheduleSlots.h"

#include <algorithm>

#include "desktop/core/TransactionWork.h"
#include "data/Facilities.h"
#include "data/QBDayOfPlays.h"
#include "client/core/schedules/ScheduleLayout.h"

int CScheduleSlotLogic::DatesNeeded(int nGameSets, int nGameSetsPerDate) {
    const int perDate = GameSetsPerDate(nGameSetsPerDate);
    // Rounds up: 10 game sets at 3 per date give (10 + 2) / 3 = 4 dates.
    return nGameSets <= 0 ? 0 : (nGameSets + perDate - 1) / perDate;
}

int CScheduleSlotLogic::TotalGames(int nTeams, int nGameSets) {
    // An odd team sits out in each set: 7 teams over 4 sets give 3 * 4 = 12 games.
    return nTeams < 2 || nGameSets < 1 ? 0 : nTeams / 2 * nGameSets;
}

int CScheduleSlotLogic::GamesScheduled(const CScheduleSlots& slots) {
    return static_cast<int>(slots.areas.size() * slots.dates.size() * slots.times.size());
}

bool CScheduleSlotLogic::LoadDates(long lDayOfPlayID, std::vector<CSlotDate>& dates, CString& strError) {
    dates.clear();
    return VkRunGuarded(strError, [&] {
        CQBDOPDates rows;
        const int n = rows.ListQBDOPDatesByDate(lDayOfPlayID);
        // After an error n is negative, so the loop below does not run and the list stays empty.
        if (n < 0) strError = rows.GetLastError();
        for (int i = 0; i < n; ++i) {
            const COleDateTime d = rows.GetAt(i)->GetDate();
            CSlotDate date;
            date.id = rows.GetAt(i)->GetID();
            // A row with an unreadable date is kept and marked invalid instead of being dropped,
            // so its id still appears in the list.
            if (d.GetStatus() == COleDateTime::valid)
                date.date = COleDateTime(d.GetYear(), d.GetMonth(), d.GetDay(), 0, 0, 0);
            else
                date.date.SetStatus(COleDateTime::invalid);
            dates.push_back(date);
        }
        return n >= 0;
    });
}

bool CScheduleSlotLogic::LoadFacilities(std::vector<CString>& names, CString& strError) {
    names.clear();
    return VkRunGuarded(strError, [&] {
        CFacilities facilities;
        const int n = facilities.ListFacilities("id, facility_name");
        if (n < 0) strError = facilities.GetLastError();
        for (int i = 0; i < n; ++i) names.push_back(facilities.GetAt(i)->GetFacilityName());
        return n >= 0;
    });
}

std::vector<COleDateTime> CScheduleSlotLogic::SlotTimes(const COleDateTime& start, int nSlots, int nHours,
                                                        int nMinutes) {
    return CScheduleLayout::PositionTimes(start, nHours, nMinutes, nSlots);
}

bool CScheduleSlotLogic::Assign(CSchedule& schedule, int nTeams, int nGameSets, int nGameSetsPerDate,
                                const CScheduleSlots& slots, CString& strTitle, CString& strText) {
    if (static_cast<int>(slots.dates.size()) < DatesNeeded(nGameSets, nGameSetsPerDate)) {
        strTitle = kNotEnoughDatesTitle;
        strText = kNotEnoughDatesText;
        return false;
    }
    if (GamesScheduled(slots) < TotalGames(nTeams, nGameSets)) {
        strTitle = kNotEnoughSlotsTitle;
        strText = kNotEnoughSlotsText;
        return false;
    }
    const int perSet = nTeams / 2;
    const int gamesPerDate = perSet * GameSetsPerDate(nGameSetsPerDate);
    const int slotsPerDate = static_cast<int>(slots.areas.size() * slots.times.size());
    // The smaller number closes a date. With 8 teams and 2 sets per date there are 8 games, but 2
    // areas and 3 times hold only 6, so the next date takes over after 6 games, even in the middle
    // of a set.
    const int limit = std::min(gamesPerDate, slotsPerDate);
    size_t d = 0, t = 0, a = 0;
    int onDate = 0;
    for (int s = 0; s < nGameSets; ++s)
        for (int k = 0; k < perSet; ++k) {
            CScheduleGame* game = schedule.Find(s, k);
            // A game that the schedule does not have uses up no slot.
            if (!game) continue;
            game->SetDate(slots.dates.at(d));
            game->SetGameTime(slots.times.at(t));
            game->SetPlayingArea(slots.areas.at(a));
            // The area moves fastest, then the time, then the date. With areas A and B and times
            // 18:00 and 19:05 the order is 18:00 A, 18:00 B, 19:05 A, 19:05 B. A new date starts
            // again at the first time and area.
            if (++onDate >= limit) {
                ++d;
                t = a = 0;
                onDate = 0;
            } else if (++a >= slots.areas.size()) {
                a = 0;
                ++t;
            }
        }
    return true;
}
