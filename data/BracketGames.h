// The stored games of one bracket as its views read them: the game of a
// label, the names of the teams and the areas it names. The views (the
// bracket window's drawing, the bracket pages) read through a
// CBracketGameSource, which the programs fill from the database
// (CBracketDatabaseGames) and the tests from rows of their own
// (CBracketGameList).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "data/QBGames.h"

class CDatabase;

// What a view reads of a bracket.
class CBracketGameSource {
public:
    virtual ~CBracketGameSource() = default;
    // The bracket's playoff game with the label ("G5"); null when there is
    // none. Valid while the source lives.
    virtual const CQBGame* FindGame(const CString& strLabel) = 0;
    // The team's name (a team id above 0); empty when there is no such team.
    virtual CString TeamName(long lTeamID) = 0;
    // The abbreviation of the playing area; empty when there is none.
    virtual CString AreaAbbreviation(long lPlayingAreaID) = 0;
    // "<facility> :: <area>"; empty when there is no such area.
    virtual CString AreaDisplayName(long lPlayingAreaID) = 0;
};

// A source over rows held in memory: the first game added with a label is
// the one found.
class CBracketGameList : public CBracketGameSource {
public:
    void AddGame(const CQBGame& game);
    void SetTeamName(long lTeamID, const CString& strName) { m_teams[lTeamID] = strName; }
    void SetAreaAbbreviation(long lAreaID, const CString& strAbbreviation) { m_areas[lAreaID] = strAbbreviation; }
    void SetAreaDisplayName(long lAreaID, const CString& strName) { m_areaNames[lAreaID] = strName; }

    const CQBGame* FindGame(const CString& strLabel) override;
    CString TeamName(long lTeamID) override;
    CString AreaAbbreviation(long lPlayingAreaID) override;
    CString AreaDisplayName(long lPlayingAreaID) override;

private:
    std::vector<std::unique_ptr<CQBGame>> m_games;
    std::map<CString, const CQBGame*> m_byLabel;
    std::map<long, CString> m_teams;
    std::map<long, CString> m_areas;
    std::map<long, CString> m_areaNames;
};

// A source that reads one bracket's games from the database on a borrowed
// connection: the bracket's playoff games once, each team name and area
// once. Failed() tells whether a query failed (the view then shows what
// could be read; its caller reports the failure).
class CBracketDatabaseGames : public CBracketGameSource {
public:
    CBracketDatabaseGames(CDatabase* pDatabase, long lQBBracketID);

    const CQBGame* FindGame(const CString& strLabel) override;
    CString TeamName(long lTeamID) override;
    CString AreaAbbreviation(long lPlayingAreaID) override;
    CString AreaDisplayName(long lPlayingAreaID) override;
    // Team names the caller has read already: a team that find knows is not
    // read again (find returns false for a team it does not know).
    void UseKnownTeamNames(std::function<bool(long lTeamID, CString& strName)> find) { m_findTeamName = std::move(find); }
    // The same for the abbreviations of the playing areas.
    void UseKnownAreaAbbreviations(std::function<bool(long lPlayingAreaID, CString& strAbbreviation)> find) {
        m_findAreaAbbreviation = std::move(find);
    }

    bool Failed() const { return !m_strError.IsEmpty(); }
    CString GetError() const { return m_strError; }

private:
    // The value of an id read once: read gives it and sets its error text
    // when a query failed (the first failure is kept).
    CString Cached(std::map<long, CString>& cache, long lID, const std::function<CString(CString& strError)>& read);

    CDatabase* m_pDatabase;
    CBracketGameList m_list;
    std::map<long, CString> m_teams;
    std::function<bool(long, CString&)> m_findTeamName;
    std::function<bool(long, CString&)> m_findAreaAbbreviation;
    std::map<long, CString> m_areas;
    std::map<long, CString> m_areaNames;
    CString m_strError;
};
