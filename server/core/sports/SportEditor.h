// What the sport dialog does to the data, without its window: reading a
// sport with its standings headings, saving it with them, and handing a new
// sport to the web-site generator.
//
// A new sport and its headings are added in one transaction: a heading that
// cannot be added leaves no sport behind, so the next OK adds it afresh. An
// edit saves the row and replaces the headings in one transaction; when it
// switches participants off for a sport with rosters, or statistics off for
// a sport that has a statistics table, the user is asked first, before the
// transaction begins, and the table is dropped once the data has committed.
#pragma once

#include <functional>

#include "platform/CString.h"
#include "platform/Containers.h"
#include "data/QBSports.h"

class CSportEditor {
public:
    // The arguments of the generator's run that writes a new sport's first
    // pages.
    static constexpr const char* kDefaultRun = "Default";

    // The sport and its headings in their order. False with "Sport no
    // longer exists." when the sport has no row, or with the database's
    // text.
    static bool Load(long lSportID, CQBSport& row, CStringArray& headings, CString& strError);

    // Adds the sport of the row (its id is ignored) with the headings;
    // lSportID receives the new id and pSaved, when given, the row as
    // added (the loaded row of the dialog's next save). False with the
    // reasons, nothing written and lSportID unchanged; pFromDatabase, when
    // given, then tells whether the database failed (true) or a table
    // refused the values (false).
    static bool Add(const CQBSport& row, const CStringArray& headings, long& lSportID, CString& strError,
                    CQBSport* pSaved = nullptr, bool* pFromDatabase = nullptr);
    // Saves the sport (the row's id) and replaces its headings. loaded is
    // the row as the dialog read it (or as its last save wrote it): a sport
    // whose dialog columns (DialogColumn) another user changed since is
    // refused with CQBSports::kChangedByAnotherUserText, and so is one whose
    // stored headings are no longer loadedHeadings (the list as the dialog
    // read it or last saved it); a saved row and list become the new
    // loaded ones. The row comes back as saved: the answers
    // to the questions (AskRemovals) may have switched participants or
    // statistics back on, or emptied its statistics table. False with the
    // reasons, nothing written and the row as it came; pFromDatabase as
    // for Add (a sport or headings another user changed, or a sport another
    // user deleted, are the database's refusal), pRowGone true for the
    // deleted sport. True
    // with a text in strError: saved, but the statistics table could not be
    // dropped (the text says so). keepStored, when given, names the
    // columns whose controls still show what they showed of loaded: they
    // stay as stored (the row takes loaded's values of them), and the
    // dialog's other columns are written alone. A save whose columns and
    // headings hold what was loaded writes nothing, marks the sport changed
    // for nobody and takes no lock: the sport and its headings are only
    // read, for another user's change or delete. Headings that stay keep
    // their rows (CQBColumnHeaders::ReplaceQBColumnHeaders).
    static bool Update(CQBSport& row, CQBSport& loaded, CStringArray& loadedHeadings, const CStringArray& headings,
                       CString& strError, bool* pFromDatabase = nullptr, bool* pRowGone = nullptr,
                       const std::function<bool(const char*)>& keepStored = {});
    // Saves the sport row alone (the statistics table of a new sport, once
    // its statistics maintenance has run), after the same questions and
    // the same test against loaded (nothing written when the row holds what
    // was loaded). False with the reasons.
    static bool UpdateRow(CQBSport& row, CQBSport& loaded, CString& strError);
    // The columns of a sport that the dialog writes: all but the id, the
    // term and the stamps (last_accessed, last_web_creation), which other
    // saves and the generator move.
    static bool DialogColumn(const char* pszColumn);

    // A new sport for the generator: writes its id as "Sport_ID" of the
    // section "Daily" of vkqbclnt.ini and starts the generator's Default
    // run without waiting. "" on success, else the text to show: the
    // failure of the start ("Error: ShellExecute Falied" and the reason),
    // or that the id could not be written (the generator is then not
    // started: it would write another sport's pages).
    static CString AnnounceNewSport(long lSportID);

    // Asks the user about each removal saving the row would make (the
    // sports table's questions, Yes agrees); nothing is asked when there is
    // nothing to remove. False with the database's text when what the row
    // would remove cannot be read.
    static bool AskRemovals(const CQBSport& row, CQBSports::Removals& agreed, CString& strError);

    // OK with headings but no first sort heading asks this first: the
    // standings would then follow no heading (an empty sort is allowed).
    static constexpr const char* kNoFirstSortQuestion =
        "No first sort heading is chosen, so the standings will not be ordered by any heading.\r\n"
        "Save the sport anyway?";
    static bool LeavesStandingsUnsorted(const CQBSport& row, const CStringArray& headings);

    // Cancel while adding: the statistics a sport that was never confirmed
    // got (its definitions and table) are removed. Nothing for a sport id
    // below 1 or an empty table name.
    static void DiscardStatistics(long lSportID, const CString& strStatisticsTable);
};
