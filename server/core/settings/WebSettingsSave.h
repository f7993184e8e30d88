// What the web settings pane does to the data, without a window: the checks
// of the folders and of the external program, and the save of the
// publishing row and the site columns of the main row in one transaction,
// after which g_WebSettings holds what was saved.
#pragma once

#include <array>
#include <functional>

#include "platform/CString.h"
#include "server/core/shell/ServerState.h"

class CWebSettingsSave {
public:
    // The field a refusal points at.
    enum EField { NoField, UploadDirectory, PageDirectory, ExternalProgram };
    struct Refusal {
        EField field = NoField;
        CString title;
        CString text;
        // The database failed or another user's change refused the save
        // (not a check of what was entered).
        bool fromDatabase = false;
        // Another user changed what the pane read: it reads it again.
        bool stale = false;
    };

    // The entries of "Sort League Pages By:" in the order the pane lists
    // them, each with the value stored for it: the generator's meaning of
    // the stored sort (0 Day, 1 Day & League, 2 Division, 3 League, 4
    // Sport).
    struct SortChoice {
        const char* text;
        int value;
    };
    static const std::array<SortChoice, 5>& SortChoices();

    // The upload folder on the server: a plain path, neither starting with
    // "." nor holding a ".." component ("/" and "\" both separate).
    static bool IsPlainUploadDirectory(const CString& strFolder);
    // The local pages folder: empty (the default folder) or a path without
    // a "." or ".." component.
    static bool IsPlainPageDirectory(const CString& strFolder);
    // The external program: empty, or an absolute path.
    static bool IsAbsoluteProgram(const CString& strProgram);

    // The first field the values may not be saved with, in the order of the
    // pane (upload folder, program, pages folder); field NoField when none.
    static Refusal Check(const CQBWebSettingsValue& values);

    // The values as they are stored: one leading "/" or "\" taken off the
    // upload folder, and an empty pages folder made the folder "pages" of
    // the program folder.
    static CQBWebSettingsValue Stored(const CQBWebSettingsValue& values);

    // The pane's parts as stored now: g_WebSettings takes them (keeping its
    // own when they cannot be read) and is returned.
    static CQBWebSettingsValue Read();

    // Checks the values, then writes Stored(values) into the publishing row
    // and the contact, company and sort columns of the main row (the parts
    // Publishing and Site; each row added when there is none, the main
    // row's other columns kept), both in one transaction: only the columns
    // that differ from loaded (the pane's values as it read or last saved
    // them), each row only while those columns are stored as loaded holds
    // them (else the text is CVkTable's kChangedByAnotherUserText). Only
    // then do loaded and g_WebSettings take those parts. False with the
    // refusal (its title and text) when a check fails or either row is
    // refused: nothing was written, loaded and g_WebSettings are unchanged.
    // The columns asLoaded accepts (those whose field still shows what it
    // showed at load) are checked with values but written, and taken, as
    // loaded holds them: they stay in the form they are stored in.
    static bool Save(CQBWebSettingsValue& loaded, const CQBWebSettingsValue& values, Refusal& refusal,
                     const std::function<bool(const char*)>& asLoaded = {});
};
