/*
 * Maps each entry kind to its caption and builds the command and failure rows from it, leaving
 * their id at -1 and their columns empty.
 */
#include "ExplorerEntries.h"

const char* ExplorerEntryCaption(ExplorerEntryKind kind) {
    namespace C = ExplorerCommand;
    using K = ExplorerEntryKind;
    switch (kind) {
    case K::Row: return "";
    case K::AddDivision: return C::AddDivision;
    case K::AddBracket: return C::AddBracket;
    case K::AddDayOfPlay: return C::AddDayOfPlay;
    case K::AddFacility: return C::AddFacility;
    case K::AddPlayingArea: return C::AddPlayingArea;
    case K::EditLeagues: return C::EditLeagues;
    case K::NewScore: return C::NewScore;
    case K::EditScore: return C::EditScore;
    case K::NewPlayoffScore: return C::NewPlayoffScore;
    case K::EditPlayoffScore: return C::EditPlayoffScore;
    case K::Failure: return C::Failure;
    }
    // Reached only by a value outside the enumeration; a new kind needs its own case above, or its
    // row appears blank.
    return "";
}

CListEntry CListEntry::Of(ExplorerEntryKind kind) {
    CListEntry entry;
    entry.kind = kind;
    entry.text = ExplorerEntryCaption(kind);
    return entry;
}
