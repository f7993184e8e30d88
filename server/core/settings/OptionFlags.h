// What the options pane does to the data, without a window: the six
// qb_options rows it shows (a radio pair or a check box each) read as 0 or
// 1, and their save in one transaction.
#pragma once

#include <array>

#include "platform/CString.h"

class COptionFlags {
public:
    static constexpr int kCount = 6;
    // The place of "Sort Division": a change of it marks every sport.
    static constexpr int kSortDivision = 5;
    // The options in the order of the pane: "Web Publishing", "Show Transfer
    // Window", "Remove Web Files", "Custom Wizard Popup", "Print Dash",
    // "Sort Division".
    static const std::array<const char*, kCount>& Names();

    // The value of a stored flag: the number its leading digits make, and 0
    // for anything but 0 or 1 (a pane shows no third state, and a save
    // writes only what it shows).
    static int ReadFlag(const CString& strFlag);

    // Each option's value in the order of Names(); an option without a row
    // reads 0. False with strError when the rows cannot be read (flags are
    // then all 0).
    static bool Load(std::array<int, kCount>& flags, CString& strError);

    // Writes the options whose value (any value but 1 is 0) differs from
    // loaded, the values the pane read or last saved, as "0" or "1": changes
    // the flag of its row, or adds the row. Each is written only while its
    // stored row (read under lock) still reads as loaded holds it: else
    // nothing is written and strError is CQBOptions::kChangedByAnotherUserText.
    // A changed "Sort Division" marks every sport changed (it orders their
    // schedules). One transaction: on failure strError holds the reasons and
    // nothing was written; pFromDatabase, when given, tells whether the
    // database failed (or another user's change refused the save) rather
    // than a table refusing a value, and *pStale whether another user's
    // change did (the pane reads the values again). On success loaded takes
    // the values. Flags all as loaded write nothing and take no lock.
    static bool Save(std::array<int, kCount>& loaded, const std::array<int, kCount>& flags, CString& strError,
                     bool* pFromDatabase = nullptr, bool* pStale = nullptr);
};
