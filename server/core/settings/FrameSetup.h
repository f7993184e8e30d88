// What the frame setup pane does, without a window: the checks of its
// fields, the save of the frame columns of the main settings row, the four
// preview pages of the frame set, and the choice of a logo file (copied
// into the previews folder and the pages folder).
#pragma once

#include <functional>

#include "platform/CString.h"
#include "server/core/shell/ServerState.h"

class CFrameSetup {
public:
    // A logo is a file name without a folder: no "/", no "\", no "..", no
    // control character. Empty is no logo.
    static bool IsPlainLogoName(const CString& strName);
    // A logo's link: empty, beginning with "www." (the pages put "http://"
    // in front), or an http, https or mailto address.
    static bool IsAllowedLink(const CString& strLink);

    // One line for every field the values may not be saved with (frame
    // colours that are no colour value, links of another kind, logos with
    // a folder); empty when they may. include, when given, names by column
    // the fields checked (the others are not looked at).
    static CString Check(const CQBWebSettingsValue& values, const std::function<bool(const char*)>& include = {});

    // The frame columns as stored now: g_WebSettings takes them (keeping its
    // own when they cannot be read) and is returned.
    static CQBWebSettingsValue Read();

    // Checks the values, then writes those of their ten frame columns (the
    // part Frames) that differ from loaded (the pane's values as it read or
    // last saved them) into the main settings row (added when there is none;
    // its contact, company and sort columns kept), in one transaction, while
    // those columns are stored as loaded holds them (else strError is
    // CVkTable's kChangedByAnotherUserText); only then do loaded and
    // g_WebSettings take them. False with the reasons in strError, nothing
    // written, loaded and g_WebSettings unchanged; pFromDatabase, when
    // given, tells whether the database (or another user's change) refused
    // the save rather than a check of what was entered, and *pStale
    // whether another user's change did (the pane reads the values again).
    // The columns asLoaded accepts (those whose field still shows what it
    // showed at load) are not checked, and are written, and taken, as
    // loaded holds them: in the form they were stored in.
    static bool Save(CQBWebSettingsValue& loaded, const CQBWebSettingsValue& values, CString& strError,
                     bool* pFromDatabase = nullptr, bool* pStale = nullptr,
                     const std::function<bool(const char*)>& asLoaded = {});

    // The folder the preview pages and logos are written to:
    // g_strProgramFolder + "/previews".
    static CString PreviewFolder();
    // The folder the site's pages are created in: the pages folder of
    // g_WebSettings, the folder "pages" of the program folder when none is
    // set, a relative folder taken in the program folder.
    static CString PagesFolder();

    // Writes banner.html, content.html, qbhome.html and leagues.html into
    // strFolder (made when missing) from the frame columns, the contact and
    // company and the master colours of settings: every text escaped, colours
    // written only when they are colour values, logos only as plain names
    // and links only of the allowed kinds. False when a page could not be
    // written completely (the others are written all the same).
    static bool WritePreview(const CString& strFolder, const CQBWebSettingsValue& settings);

    // A new logo for the field that holds strCurrent (strOther: the other
    // logo field's name). The chosen file is copied under its own name into
    // the previews folder (an existing file there replaced only when the
    // user says so) and into the pages folder; then the old logo is deleted
    // from both folders (from the previews folder when the user agrees),
    // unless it is the new one, the other field's or one of the saved
    // logos. strNewName is the chosen file's name. False with strError when
    // the name is no plain file name or a copy fails: nothing was deleted.
    static bool ChooseLogo(const CString& strCurrent, const CString& strOther, const CString& strChosenPath,
                           CString& strNewName, CString& strError);
};
