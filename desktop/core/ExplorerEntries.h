// The entries of the explorer's lists in both desktop programs, apart from
// any widget or model: a row of the database with its id and the product
// that added it, or a command row ("<Add Facility>" and its kind), each
// known by its kind; the list layouts; and the facility lists both
// programs show.
#pragma once

#include <functional>
#include <vector>

#include "platform/CString.h"

// What an entry is. The events act on the kind, never on the caption.
enum class ExplorerEntryKind {
    Row,  // a row of the database (or a league, which has no id)
    AddDivision,
    AddBracket,
    AddDayOfPlay,
    AddFacility,
    AddPlayingArea,
    EditLeagues,
    NewScore,
    EditScore,
    NewPlayoffScore,
    EditPlayoffScore,
    // The administration program's add rows.
    AddTerm,
    AddSport,
    AddUser,
    AddControl,
    AddTemplate,
    // Stands in a list whose rows could not be read.
    Failure,
};

// The captions of the command rows and of the failure row.
namespace ExplorerCommand {
inline constexpr const char* AddDivision = " <Add Division>";
inline constexpr const char* AddBracket = " <Add Bracket>";
inline constexpr const char* AddDayOfPlay = "<Add Day of Play>";
inline constexpr const char* AddFacility = "<Add Facility>";
inline constexpr const char* AddPlayingArea = "<Add Playing Area>";
inline constexpr const char* EditLeagues = "<Edit Leagues>";
inline constexpr const char* NewScore = "<New Score>";
inline constexpr const char* EditScore = "<Edit Score>";
inline constexpr const char* NewPlayoffScore = "<New Playoff Score>";
inline constexpr const char* EditPlayoffScore = "<Edit Playoff Score>";
inline constexpr const char* AddTerm = "<Add Term>";
inline constexpr const char* AddSport = "<Add Sport>";
inline constexpr const char* AddUser = " <Add User>";
inline constexpr const char* AddControl = " <Add Control>";
inline constexpr const char* AddTemplate = " <Add Template>";
inline constexpr const char* Failure = "<The list could not be read>";
}  // namespace ExplorerCommand

// One entry: its caption, the texts of the further columns shown, its row
// id (-1 when it has none) and the product that added the row ("" where the
// table has no such column). The id is no column of the list.
struct CListEntry {
    ExplorerEntryKind kind = ExplorerEntryKind::Row;
    CString text;
    std::vector<CString> columns;
    long id = -1;
    CString addedBy;

    // A command row or the row that stands for a failed read: nothing to
    // edit or delete.
    bool IsCommand() const { return kind != ExplorerEntryKind::Row && kind != ExplorerEntryKind::Failure; }
    bool IsRow() const { return kind == ExplorerEntryKind::Row; }
    // Column n (1 and up) of the shown columns, "" when the entry has none.
    CString Column(int n) const {
        return n >= 1 && n <= static_cast<int>(columns.size()) ? columns[static_cast<size_t>(n - 1)] : CString();
    }
    // The command or failure row of a kind, with its caption.
    static CListEntry Of(ExplorerEntryKind kind);

    bool operator==(const CListEntry& o) const {
        return kind == o.kind && text == o.text && columns == o.columns && id == o.id && addedBy == o.addedBy;
    }
};

// The caption of a command or failure kind ("" for Row).
const char* ExplorerEntryCaption(ExplorerEntryKind kind);

// The entries of one list and, when its rows could not be read, why (the
// entries then hold the command rows and one Failure row).
struct CExplorerList {
    std::vector<CListEntry> entries;
    CString error;
    bool Failed() const { return !error.IsEmpty(); }
};

// Runs a filler's reads, which add their rows to `rows` and return false
// with the table's text on a failed query. The rows go into the list at
// its end; a failed read (or a connection that cannot be opened) puts the
// Failure entry there instead and keeps the error.
void ReadExplorerRows(CExplorerList& list,
                      const std::function<bool(std::vector<CListEntry>& rows, CString& error)>& read);

// A query's row count: true when it is one, else false with the table's
// last error.
template <class Table>
bool ExplorerRowsLoaded(int n, const Table& table, CString& error) {
    if (n >= 0) return true;
    error = table.GetLastError();
    return false;
}

struct CListColumn {
    CString caption;
    int width = 0;
};

struct CListLayout {
    CString name;
    // The shown columns: the entry's text, then its further texts.
    std::vector<CListColumn> columns;
};

// A facility (its entry: name, id, who added it) and its playing areas.
struct CFacilityNode {
    CListEntry facility;
    CExplorerList areas;
};

// What the "Facilities" node shows: its own list (the command entry) and
// one child node per facility.
struct CFacilityNodes {
    CExplorerList list;
    std::vector<CFacilityNode> facilities;
};

// The facility lists of both programs; each program passes its own add
// rights.
class CFacilityLists {
public:
    // Every facility (of every product), by name, with its playing areas.
    static CFacilityNodes Facilities(bool bAddFacility, bool bAddArea);
    // The playing areas of one facility, by name; the add entry only for a
    // facility this product added.
    static CExplorerList PlayingAreas(long lFacilityID, const CString& strFacilityAddedBy, bool bAddArea);
};
