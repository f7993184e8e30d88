#include "ScheduleSlots.h"

#include <algorithm>

#include "ScheduleLayout.h"

int CScheduleSlotLogic::DatesNeeded(int nGameSets, int nGameSetsPerDate) {
    const int perDate = GameSetsPerDate(nGameSetsPerDate);
    return nGameSets <= 0 ? 0 : (nGameSets + perDate - 1) / perDate;
}

int CScheduleSlotLogic::TotalGames(int nTeams, int nGameSets) {
    return nTeams < 2 || nGameSets < 1 ? 0 : nTeams / 2 * nGameSets;
}

int CScheduleSlotLogic::GamesScheduled(const CScheduleSlots& slots) {
    return static_cast<int>(slots.areas.size() * slots.dates.size() * slots.times.size());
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
    const int limit = std::min(gamesPerDate, slotsPerDate);
    size_t d = 0, t = 0, a = 0;
    int onDate = 0;
    for (int s = 0; s < nGameSets; ++s)
        for (int k = 0; k < perSet; ++k) {
            CScheduleGame* game = schedule.Find(s, k);
            if (!game) continue;
            game->SetDate(slots.dates.at(d));
            game->SetGameTime(slots.times.at(t));
            game->SetPlayingArea(slots.areas.at(a));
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
