// The match-up templates of the schedule wizard, read from vksched.ini in
// the program folder (never written). Section "<n>" holds the template of a
// division of n teams: "Total" is the number of game sets T, and key k (1 to
// T) lists the games of game set k as comma-separated items "x-y", x the
// position of the visiting team and y that of the home team in the
// division's team list, counted from 1. A set has n/2 games (halved
// downwards: with an odd n one team rests in each set); items beyond them
// are ignored, and a set whose key is missing has none.
//
// Every cell is checked when it is used: a game set beyond the template, an
// empty item, or one that is not two team positions from 1 to n is refused
// with a message that names the section and the game set.
#pragma once

#include <map>
#include <vector>

#include "platform/CString.h"

class CMatchUpTemplate {
public:
    static constexpr const char* kFileName = "vksched.ini";

    CMatchUpTemplate() = default;
    // Reads the template of nTeams teams from the file; a missing file,
    // section or "Total" gives a template of no game sets.
    CMatchUpTemplate(const CString& strPath, int nTeams) { Read(strPath, nTeams); }
    void Read(const CString& strPath, int nTeams);
    // The file in the program folder.
    static CString PathIn(const CString& strProgramFolder);

    int GetTeams() const { return m_nTeams; }
    // T: the game sets the template offers.
    int GetGameSets() const { return m_nGameSets; }
    // Games in each set: n/2.
    int GetPositions() const { return m_nTeams / 2; }
    // The item of the set and position (both from 0) as the file gives it,
    // blanks included; empty outside the template or where the line has no
    // item.
    CString GetCell(int nSet, int nPosition) const;
    // The visiting and home positions (from 1) of the item; false with the
    // message when the set is beyond the template or the item does not read.
    bool GetMatchUp(int nSet, int nPosition, int& nVisiting, int& nHome, CString& strError) const;
    // True when every game of the first nGameSets sets reads; else false
    // with the first message.
    bool Check(int nGameSets, CString& strError) const;

    // An item split at its first "-", each side read as a decimal number
    // (leading blanks skipped, reading stops at the first other character;
    // a side without digits reads 0).
    static void SplitMatchUp(const CString& strItem, int& nVisiting, int& nHome);

private:
    int m_nTeams = 0;
    int m_nGameSets = 0;
    // Items of the sets that have a key, by set from 0.
    std::map<int, std::vector<CString>> m_sets;
};
