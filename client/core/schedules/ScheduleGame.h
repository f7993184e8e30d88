// One game of the schedule being built in the schedule wizard: its game set
// and its place in the set (both from 0, stored so), the match-up of the
// template ("visiting-home" team positions), the two teams by name, the
// date, the playing area ("<facility> :: <area>", empty while none is
// chosen), the start time (only its time of day counts) and the id of its
// stored game (-1 while it is not stored).
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"
#include "platform/OleDateTime.h"

class CScheduleGame : public CObject {
public:
    CScheduleGame() = default;
    CScheduleGame(int nGameSet, int nGameNumber, CString strMatchUp, CString strHomeTeam, CString strAwayTeam,
                  COleDateTime dtDate, CString strPlayingArea, COleDateTime dtTime, long nGameID)
        : m_nGameSet(nGameSet),
          m_nGameNumber(nGameNumber),
          m_dtDate(dtDate),
          m_strHomeTeam(std::move(strHomeTeam)),
          m_strAwayTeam(std::move(strAwayTeam)),
          m_strMatchUp(std::move(strMatchUp)),
          m_strPlayingArea(std::move(strPlayingArea)),
          m_dtTime(dtTime),
          m_nGameID(nGameID) {}

    CString GetHomeTeam() const { return m_strHomeTeam; }
    CString GetAwayTeam() const { return m_strAwayTeam; }
    CString GetMatchUp() const { return m_strMatchUp; }
    CString GetPlayingArea() const { return m_strPlayingArea; }
    COleDateTime GetGameTime() const { return m_dtTime; }
    long GetGameID() const { return m_nGameID; }
    COleDateTime GetDate() const { return m_dtDate; }

    void SetHomeTeam(CString strName) { m_strHomeTeam = std::move(strName); }
    void SetAwayTeam(CString strName) { m_strAwayTeam = std::move(strName); }
    void SetMatchUp(CString strMatchUp) { m_strMatchUp = std::move(strMatchUp); }
    void SetPlayingArea(CString strArea) { m_strPlayingArea = std::move(strArea); }
    void SetGameTime(COleDateTime dtTime) { m_dtTime = dtTime; }
    void SetDate(COleDateTime dtDate) { m_dtDate = dtDate; }
    void SetGameID(long nGameID) { m_nGameID = nGameID; }

    int m_nGameSet = 0;
    int m_nGameNumber = 0;
    COleDateTime m_dtDate;
    CString m_strHomeTeam;
    CString m_strAwayTeam;
    CString m_strMatchUp;
    CString m_strPlayingArea;
    COleDateTime m_dtTime;
    long m_nGameID = -1;
};
