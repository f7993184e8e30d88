// Rights of a desktop user in this product: one row per user, one flag per
// right (a set flag grants the right).
//
// The table object holds no connection of its own between operations: each
// operation opens one on the configured data source and closes it before it
// returns, so a failure to connect is that operation's failure. Given a
// connection, the object borrows it instead, so that its statements can
// share a caller's transaction.
#pragma once

#include "dbcore/VkTable.h"

class CQBDesktopUserOption : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, desktop_user_id, DesktopUserID, -1)
    VK_COLUMN(bool, change, Change, false)
    VK_COLUMN(bool, add_area, AddArea, false)
    VK_COLUMN(bool, add_facility, AddFacility, false)
    VK_COLUMN(bool, add_sport, AddSport, false)
    VK_COLUMN(bool, add_term, AddTerm, false)
    VK_COLUMN(bool, add_user, AddUser, false)
    VK_COLUMN(bool, admin, Admin, false)
    VK_COLUMN(bool, change_password, ChangePassword, false)
    VK_COLUMN(bool, color_scheme, ColorScheme, false)
    VK_COLUMN(bool, database, Database, false)
    VK_COLUMN(bool, delete_area, DeleteArea, false)
    VK_COLUMN(bool, delete_facility, DeleteFacility, false)
    VK_COLUMN(bool, delete_sport, DeleteSport, false)
    VK_COLUMN(bool, delete_term, DeleteTerm, false)
    VK_COLUMN(bool, delete_user, DeleteUser, false)
    VK_COLUMN(bool, edit_area, EditArea, false)
    VK_COLUMN(bool, edit_facility, EditFacility, false)
    VK_COLUMN(bool, edit_sport, EditSport, false)
    VK_COLUMN(bool, edit_term, EditTerm, false)
    VK_COLUMN(bool, edit_user, EditUser, false)
    VK_COLUMN(bool, frames_setup, FramesSetup, false)
    VK_COLUMN(bool, maintenance, Maintenance, false)
    VK_COLUMN(bool, options, Options, false)
    VK_COLUMN(bool, security, Security, false)
    VK_COLUMN(bool, view_calendar, ViewCalendar, false)
    VK_COLUMN(bool, web_settings, WebSettings, false)
    VK_COLUMN(bool, add_division, AddDivision, false)
    VK_COLUMN(bool, add_league_score, AddLeagueScore, false)
    VK_COLUMN(bool, delete_division, DeleteDivision, false)
    VK_COLUMN(bool, delete_league_score, DeleteLeagueScore, false)
    VK_COLUMN(bool, edit_division, EditDivision, false)
    VK_COLUMN(bool, edit_league_score, EditLeagueScore, false)
    VK_COLUMN(bool, league_play, LeaguePlay, false)
    VK_COLUMN(bool, add_bracket, AddBracket, false)
    VK_COLUMN(bool, add_bracket_score, AddBracketScore, false)
    VK_COLUMN(bool, delete_bracket, DeleteBracket, false)
    VK_COLUMN(bool, delete_bracket_score, DeleteBracketScore, false)
    VK_COLUMN(bool, edit_bracket, EditBracket, false)
    VK_COLUMN(bool, edit_bracket_score, EditBracketScore, false)
    VK_COLUMN(bool, bracket_play, BracketPlay, false)
    VK_COLUMN(bool, add_participant, AddParticipant, false)
    VK_COLUMN(bool, add_roster, AddRoster, false)
    VK_COLUMN(bool, change_eligibility, ChangeEligibility, false)
    VK_COLUMN(bool, delete_participant, DeleteParticipant, false)
    VK_COLUMN(bool, delete_roster, DeleteRoster, false)
    VK_COLUMN(bool, edit_participant, EditParticipant, false)
    VK_COLUMN(bool, participant, Participant, false)
    VK_COLUMN(bool, participant_search, ParticipantSearch, false)
    VK_COLUMN(bool, add_client_area, AddClientArea, false)
    VK_COLUMN(bool, add_dop, AddDop, false)
    VK_COLUMN(bool, add_client_facility, AddClientFacility, false)
    VK_COLUMN(bool, add_league, AddLeague, false)
    VK_COLUMN(bool, delete_client_area, DeleteClientArea, false)
    VK_COLUMN(bool, delete_dop, DeleteDop, false)
    VK_COLUMN(bool, delete_client_facility, DeleteClientFacility, false)
    VK_COLUMN(bool, delete_league, DeleteLeague, false)
    VK_COLUMN(bool, edit_client_area, EditClientArea, false)
    VK_COLUMN(bool, edit_dop, EditDop, false)
    VK_COLUMN(bool, edit_client_facility, EditClientFacility, false)
    VK_COLUMN(bool, edit_league, EditLeague, false)
    VK_COLUMN(bool, client_maintenance, ClientMaintenance, false)
    VK_COLUMN(bool, new_season, NewSeason, false)
    VK_COLUMN(bool, view_client_calendar, ViewClientCalendar, false)
    VK_COLUMN(bool, client_color_scheme, ClientColorScheme, false)
    VK_COLUMN(bool, printing, Printing, false)
    VK_COLUMN(bool, view_pages, ViewPages, false)
    VK_COLUMN(bool, client_web_pages, ClientWebPages, false)
public:
    CString Validate() const;
    static const CVkColumns<CQBDesktopUserOption>& Columns();
};

class CQBDesktopUserOptions : public CVkTable<CQBDesktopUserOption> {
public:
    explicit CQBDesktopUserOptions(CDatabase* pDatabase = nullptr)
        : CVkTable(pDatabase ? pDatabase : &m_connection), m_bPerOperation(pDatabase == nullptr) {}

    int Select(CString strColumns, CString strFilter, CString strOrder);
    int SelectBySQL(CString strSQL);
    int GetQBDesktopUserOptionByDesktopUserID(long lDesktopUserID, CString strColumns, CString strOrder);
    // The user's option rows, the first one added first.
    int ListQBDesktopUserOptionsInAddedOrder(long lDesktopUserID);
    long Add(CQBDesktopUserOption* pRow);
    // Writes desktop_user_id and every flag from its own member, in a
    // transaction of its own when the connection allows and none is open.
    bool Update(CQBDesktopUserOption* pRow);
    bool Delete(long lID);
    // The number of rights rows that match the filter (empty: every row),
    // or -1 on a database error.
    long Count(CString strFilter);

protected:
    const char* TableName() const override { return "qb_desktop_user_options"; }
    const char* Noun() const override { return "qb user options"; }
    // A user's rights row is the user's own: it goes with the user.
    const char* RowNoun() const override { return "desktop user"; }

private:
    // Runs work on the connection of this operation: the borrowed one, or a
    // fresh one that is closed (rolling back anything left open) afterwards.
    template <class T, class Work>
    T OnConnection(T failed, Work work) {
        if (!m_bPerOperation) return work();
        try {
            m_connection.Open(m_strDSN, FALSE, FALSE, "ODBC;", TRUE);
        } catch (CDBException* e) {
            m_strLastError = VkDatabaseErrorText(e);
            e->Delete();
            return failed;
        }
        T result = work();
        m_connection.Close();
        return result;
    }

    CDatabase m_connection;
    bool m_bPerOperation;
};
