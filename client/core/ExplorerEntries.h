// The entries of the explorer's lists, apart from any widget or model: a
// row of the database with its id and the product that added it, or a
// command row ("<Add Facility>" and its kind), each known by its kind.
#pragma once

#include <vector>

#include "CString.h"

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
inline constexpr const char* Failure = "<The list could not be read>";
}  // namespace ExplorerCommand

// One entry: its caption, the texts of the further columns shown (the id
// column apart), its row id (-1 when it has none) and the product that
// added the row ("" where the table has no such column).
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
