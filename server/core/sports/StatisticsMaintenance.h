// What the statistics maintenance does to the data: a sport's statistics
// listed, one deleted with its column (the table with the last one), and the
// defaults of the sport model restored in place of every statistic and the
// table.
//
// The definitions and the sport's statistics table are kept agreeing. A
// table change commits on some engines, so the definitions are written in a
// transaction of their own first, and the table is changed after it; when
// the table cannot follow, the definitions are put back as they were.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/Containers.h"
#include "data/QBStatistics.h"

class CStatisticsMaintenance {
public:
    enum Result {
        Done,
        NotDone,      // nothing was changed (strError says why)
        TableFailed,  // the definitions changed; the table could not follow (strError says why)
        Gone,         // another user deleted the statistic: nothing changed (strError says so)
        Renamed,      // another user renamed the statistic: nothing changed
    };

    explicit CStatisticsMaintenance(long lSportID) : m_lSportID(lSportID) {}

    // The sport's statistics in the order they were made. False with
    // strError on a database error.
    bool Load(std::vector<CQBStatistic>& statistics, CString& strError) const;

    // Deletes the statistic; only once its definition is gone is its column
    // dropped from strTable, or the table itself when it was the sport's
    // last statistic. A table that is not there is not dropped. A
    // statistic that another statistic's formula names is not deleted
    // (NotDone, strError names those statistics). The definition is read
    // under lock first: one another user deleted is Gone, one that no
    // longer has the statistic's title Renamed (*pStoredTitle, when given,
    // gets the title stored).
    Result Delete(const CQBStatistic& statistic, const CString& strTable, CString& strError,
                  CString* pStoredTitle = nullptr) const;
    // Whether Delete would go ahead: false, with the reason (the
    // statistics whose formulas name it, or the database's text), when it
    // would refuse, so that the user is not asked first.
    bool MayDelete(const CQBStatistic& statistic, CString& strError) const;

    // Replaces every statistic of the sport and its table (strTable, made
    // the sport's "statistics_<id>" when empty) by the default titles, each
    // an entered statistic (no formula) with its column. A title the
    // statistics cannot take is skipped, with a line in strError. On
    // NotDone nothing was changed; Done may still carry lines of skipped
    // titles or columns that could not be added (their statistics are not
    // kept).
    Result RestoreDefaults(const CStringArray& titles, CString& strTable, CString& strError) const;

private:
    // Deletes the sport's definitions and adds rows in their place (each
    // gets its new id), in one transaction, the stored definitions read
    // under lock first: pReplaced, when given, gets them; with pExpected
    // they must equal it (every column, in the order of their ids), else
    // nothing is written and strError is kChangedByAnotherUserText. False
    // with strError when the database refused any of it (then nothing
    // changed).
    bool ReplaceDefinitions(std::vector<CQBStatistic>& rows, CString& strError,
                            const std::vector<CQBStatistic>* pExpected, std::vector<CQBStatistic>* pReplaced) const;
    // Puts the saved definitions back in place of the sport's, when they
    // are still those written (another user's change since stays); false,
    // with a line added to strError, when that failed or was refused.
    bool PutBack(std::vector<CQBStatistic> saved, const std::vector<CQBStatistic>& written, CString& strError) const;

    long m_lSportID;
};
