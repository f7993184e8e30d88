// Days of play: the named, repeating playing slots of a sport (weekdays,
// frequency, first date, number of game sets), and their concrete dates.
// Divisions belong to a day of play; the schedule wizards place game set N
// of a division on the N-th date of its day of play, in date order.
//
// A day of play's dates are stored with index 0, 1, 2, ... in the order of
// the list the user edited, and are always replaced as a whole; they never
// outlive their day of play (both deletes of CQBDayOfPlays take them along).
// The column "index" is a reserved word: filters and orders must write it
// between the name markers ("|s|index|e|").
#pragma once

#include "dbcore/VkTable.h"

// Repetition of a day of play.
enum VkDayOfPlayFrequency {
    VK_DOP_WEEKLY = 0,
    VK_DOP_BIWEEKLY = 1,
    VK_DOP_MONTHLY = 2,
};

class CQBDayOfPlay : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_sport_id, QBSportID, -1)
    VK_COLUMN(CString, dop_name, DOPName, "")
    VK_COLUMN(int, game_sets, GameSets, 0)
    VK_COLUMN(int, frequency, Frequency, VK_DOP_WEEKLY)
    VK_COLUMN(bool, sunday, Sunday, false)
    VK_COLUMN(bool, monday, Monday, false)
    VK_COLUMN(bool, tuesday, Tuesday, false)
    VK_COLUMN(bool, wednesday, Wednesday, false)
    VK_COLUMN(bool, thursday, Thursday, false)
    VK_COLUMN(bool, friday, Friday, false)
    VK_COLUMN(bool, saturday, Saturday, false)
    VK_COLUMN(COleDateTime, start_date, StartDate, COleDateTime::GetCurrentTime())
public:
    CQBDayOfPlay() = default;
    // Every column of the row (the leagues page keeps copies of the rows).
    CQBDayOfPlay(const CQBDayOfPlay&) = default;
    CQBDayOfPlay& operator=(const CQBDayOfPlay&) = default;
    ~CQBDayOfPlay() override = default;

    // One line per problem, each beginning "- " and ending "\r\n"; empty
    // when the row is valid.
    CString Validate() const;
    static const CVkColumns<CQBDayOfPlay>& Columns();
};

class CQBDOPDate : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, qb_day_of_play_id, QBDayOfPlayID, -1)
    VK_COLUMN(COleDateTime, date, Date, COleDateTime::GetCurrentTime())
    VK_COLUMN(int, index, Index, 0)
public:
    CString Validate() const;
    static const CVkColumns<CQBDOPDate>& Columns();
};

class CQBDayOfPlays : public CVkTable<CQBDayOfPlay> {
public:
    explicit CQBDayOfPlays(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBDayOfPlayByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // An empty order means by name.
    int GetQBDayOfPlaysByQBSportID(long lQBSportID, CString strColumns, CString strOrder);
    // Add and Update refuse a name another day of play of the sport has;
    // Delete takes the dates along, in one transaction.

    // The days of play of a sport with their dates, in one transaction.
    bool DeleteQBDayOfPlaysByQBSportID(long lQBSportID);

protected:
    const char* TableName() const override { return "qb_day_of_plays"; }
    const char* Noun() const override { return "day of play"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBDayOfPlay& row, bool bUpdate) override;
    bool DeleteDependents(long lID) override;
};

class CQBDOPDates : public CVkTable<CQBDOPDate> {
public:
    explicit CQBDOPDates(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // An empty order means by index (the order of the list).
    int GetQBDOPDatesByQBDayOfPlayID(long lQBDayOfPlayID, CString strColumns, CString strOrder);
    // The dates of the day of play in date order (the order its game sets are
    // played in).
    int ListQBDOPDatesByDate(long lQBDayOfPlayID);
    // Dates are replaced as a whole: no update, no delete of one date.
    bool Update(CQBDOPDate*) = delete;
    bool Delete(long) = delete;
    bool DeleteQBDOPDatesByQBDayOfPlayID(long lQBDayOfPlayID);
    // The dates of every day of play of the sport.
    bool DeleteQBDOPDateByQBSportID(long lQBSportID);

protected:
    const char* TableName() const override { return "qb_dop_dates"; }
    const char* Noun() const override { return "day of play dates"; }
};
