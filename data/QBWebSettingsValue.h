// The settings of the generated web site as one value: the master colours,
// the main settings and the publishing settings. Each part is the row it is
// read from (CQBWebSettingColor, CQBWebSettingMain, CQBWebSettingSecurity),
// so its fields are the columns by name (settings.company_name,
// settings.hyperlink, settings.page_directory) and a new column of a
// settings table is a field here without a line written. The three rows
// share no column name but id: reach a row's id through its part
// (MainRow().GetID()).
//
// Load is the one read of the three rows and Save the one write of the main
// and publishing rows, for every program that holds the settings. The
// colours are written by the colour pane's save (CWebColorSettings), which
// also writes the rows of the sports with colours of their own.
#pragma once

#include <array>
#include <vector>

#include "platform/CString.h"
#include "data/QBWebSettings.h"

class CDatabase;

class CQBWebSettingsValue : public CQBWebSettingColor, public CQBWebSettingMain, public CQBWebSettingSecurity {
public:
    // The parts of the settings, each a row or a share of one.
    enum EPart : unsigned {
        // The master colour row (qb_web_setting_colors).
        Colours = 1,
        // The site columns of the main row (qb_web_setting_mains): contact,
        // e-mail address, home page, the site's title (company_name), sort.
        Site = 2,
        // The frame columns of the main row: logos, their links, the banner
        // and content colours, the message.
        Frames = 4,
        Main = Site | Frames,
        // The publishing row (qb_web_setting_securities).
        Publishing = 8,
        All = Colours | Main | Publishing,
    };

    CQBWebSettingColor& ColourRow() { return *this; }
    const CQBWebSettingColor& ColourRow() const { return *this; }
    CQBWebSettingMain& MainRow() { return *this; }
    const CQBWebSettingMain& MainRow() const { return *this; }
    CQBWebSettingSecurity& PublishingRow() { return *this; }
    const CQBWebSettingSecurity& PublishingRow() const { return *this; }

    struct LoadResult {
        // The parts whose row was read (Colours, Main, Publishing).
        unsigned read = 0;
        // A table that could not be read: its part and the table's error.
        struct Failure {
            EPart part;
            CString error;
        };
        std::vector<Failure> failures;
    };
    // Reads the master colour row, the main row and the publishing row
    // (each the one with the lowest id) on pDatabase; without one the first
    // table opens a connection (a failed open throws CDBException*) that
    // the others borrow. The message reads " " when it is stored empty. A
    // part whose row is missing, or whose table cannot be read, keeps its
    // values.
    LoadResult Load(CDatabase* pDatabase);

    // Writes the columns of the parts (any of Site, Frames and Publishing)
    // that differ from loaded, the values as the pane that saves read them
    // or last stored them, into their rows on db, the caller's transaction.
    // A stored row is read under lock first and written only while those
    // columns are stored as loaded holds them (else strError is
    // kChangedByAnotherUserText); its other columns stay as stored. A table
    // without a row gets a new one with every column of the parts. Nothing
    // changed writes nothing; a change of the Site part marks every sport.
    // False at the first row refused, with its table's error in strError;
    // pFromDatabase, when given, tells whether the database (or another
    // user's change) refused it rather than a table's check of a value;
    // *pStale, when given, whether a row was found changed by another user
    // (the pane is to read the values again).
    bool Save(CDatabase& db, unsigned parts, const CQBWebSettingsValue& loaded, CString& strError,
              bool* pFromDatabase = nullptr, bool* pStale = nullptr) const;

    // Whether a column of the parts holds another value than in loaded: a
    // Save of them writes something (else it writes nothing, and a caller
    // needs no transaction for it).
    bool Changes(unsigned parts, const CQBWebSettingsValue& loaded) const;

    // Takes the columns of the parts (the thirteen colours for Colours)
    // from other; the rows' ids, the sport and the master flag stay.
    void TakeParts(const CQBWebSettingsValue& other, unsigned parts);
    // Takes the parts as stored now (Load on a connection of its own); a
    // part whose row is missing or cannot be read keeps its values.
    void Refresh(unsigned parts);

    // The five colours of the main row: banner background and font,
    // content background, font and hyperlink.
    static const std::array<CString CQBWebSettingMain::*, 5>& FrameColours();

    // Whether a column of a settings table belongs to one of the parts: the
    // id column to none.
    static bool IsColumnOf(unsigned parts, const char* pszColumn);
};
