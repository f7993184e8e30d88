// What the playing-area dialog does to the data, apart from its window: the
// areas it offers as a parent, the area it shows and its save.
//
// An area is never offered as its own parent, nor as the parent of one of
// its ancestors: the parents offered leave out the edited area and every
// area below it, and the save refuses such a parent again (the areas may
// have changed since the dialog opened). A clear "Sub-Area of:" stores no
// parent. An area another product added is read-only here.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "data/PlayingAreas.h"
#include "platform/CString.h"
#include "util/DialogModes.h"

class CPlayingAreaEditor {
public:
    // The values the dialog edits; parentID -1 when no parent is chosen.
    struct Values {
        CString name;
        CString abbreviation;
        bool subArea = false;
        long parentID = -1;
        // Editing: the columns whose controls still show what they showed
        // of the loaded row; they stay as stored.
        std::function<bool(const char*)> keepStored = {};
    };
    // An area offered as the parent.
    struct Parent {
        long id = -1;
        CString name;
    };
    enum LoadResult {
        Loaded,    // parents filled; values hold the edited area (edit mode)
        NotFound,  // parents filled; no area to edit (or a new one)
        ReadOnly,  // another product added the edited area: message says so
        Failed,    // the database could not be read: message holds its text
    };

    static constexpr const char* kOwnParentError =
        "A playing area cannot be a sub-area of itself or of one of its sub-areas.";

    // Mode 1 edits the area lAreaID of the facility; any other mode adds a
    // new area to it.
    CPlayingAreaEditor(long lMode, long lFacilityID, long lAreaID)
        : m_nMode(lMode), m_lFacilityID(lFacilityID), m_lAreaID(lAreaID) {}

    bool IsEdit() const { return m_nMode == VK_MODE_EDIT; }

    // The parents to offer, by name, and in edit mode the edited area's
    // values. Its parent is kept only when it is a sub-area and the parent
    // is one of those offered. The editor keeps the area as loaded.
    LoadResult Load(Values& values, std::vector<Parent>& parents, CString& strMessage);

    // Adds or updates the area from the values, stamped with this product's
    // code. An edit of an area whose dialog columns (DialogColumn) another
    // user changed since Load (or since this editor's last save) is refused
    // with CPlayingAreas::kChangedByAnotherUserText. False with the lines of
    // the refusal in strError, and nothing written. lSavedID is the id of
    // the row written.
    bool Save(const Values& values, long& lSavedID, CString& strError);
    // The last failed Save was the database's (shown in a message box), not
    // a refusal of the values.
    bool IsLastErrorFromDatabase() const { return m_bErrorFromDatabase; }
    // The last failed Save was refused because another user changed or
    // deleted the area since it was loaded.
    bool IsLastErrorStale() const { return m_bErrorStale; }

    // The columns of an area that the dialog writes.
    static bool DialogColumn(const char* pszColumn);

    // "This playing area was added by Lindqor and is read-only." for "L",
    // the facility product's name for any other code.
    static CString ReadOnlyMessage(const CString& strAddedBy);

    // The ids of the area and of every area below it, among areas (a cycle
    // already stored ends the walk rather than looping).
    static std::set<long> AreaAndDescendants(long lAreaID, const std::vector<const CPlayingArea*>& areas);

private:
    bool m_bErrorFromDatabase = false;
    bool m_bErrorStale = false;
    long m_nMode;
    long m_lFacilityID;
    long m_lAreaID;
    std::optional<CPlayingArea> m_loaded;
};
