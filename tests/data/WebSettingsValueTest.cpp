// The web settings as one value: its parts, the one read of the three rows
// and the one write of the main and publishing rows, on each engine.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "dbcore/DynamicRecordset.h"
#include "platform/Odbc.h"
#include "data/QBWebSettingsValue.h"
#include "tests/common/TableTest.h"

namespace {

// Every column of a row but its id set to a value of its own: texts
// "<prefix><column>", numbers and flags from the column's place.
template <class Row>
void FillColumns(Row& row, const std::string& prefix) {
    // The place counts the id column too, so with id first in the row the next column gets 2.
    // Numbers that differ from column to column make two swapped columns show up when rows are
    // compared.
    int place = 0;
    for (const auto& c : Row::Columns()) {
        ++place;
        if (std::string(c.name) == "id") continue;
        // A column's member is a variant of member pointers, one alternative for each column type,
        // so the visitor is compiled once per type and reaches the field through row.*member.
        std::visit(
            [&](auto member) {
                auto& v = row.*member;
                using T = std::decay_t<decltype(v)>;
                // Texts carry the column's own name, so a value that lands in the wrong column is
                // seen at once. A column of another type, such as a date, matches no branch and
                // keeps what it held.
                if constexpr (std::is_same_v<T, CString>) v = CString((prefix + c.name).c_str());
                else if constexpr (std::is_same_v<T, bool>) v = true;
                else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long>) v = place;
            },
            c.member);
    }
}

// The columns of a row but its id, as "name=value;" text.
template <class Row>
std::string ColumnsOf(const Row& row) {
    // Leaving the id out lets a value filled in memory compare equal to the row read back, which
    // has been given an id. As text, a failed comparison also shows which column differs.
    std::string all;
    for (const auto& c : Row::Columns()) {
        if (std::string(c.name) == "id") continue;
        all += std::string(c.name) + "=";
        std::visit(
            [&](auto member) {
                const auto& v = row.*member;
                using T = std::decay_t<decltype(v)>;
                // The last branch takes numbers and flags alike; std::to_string turns a flag into
                // 0 or 1.
                if constexpr (std::is_same_v<T, CString>) all += v.str();
                else if constexpr (std::is_same_v<T, COleDateTime>) all += std::to_string(v.m_dt);
                else all += std::to_string(v);
            },
            c.member);
        all += ";";
    }
    return all;
}

// A value whose every column holds a value of its own for the prefix: the
// colours "#" and six digits (the prefix's length, then the place), sort
// and ftp_option within what the panes store.
CQBWebSettingsValue Filled(const std::string& prefix) {
    CQBWebSettingsValue v;
    FillColumns(v.ColourRow(), prefix);
    FillColumns(v.MainRow(), prefix);
    FillColumns(v.PublishingRow(), prefix);
    // The place runs on through both loops, so no two colours of a value are alike. For the prefix
    // "old " (four characters) the first colour is "#040001", the second "#040002". These replace
    // the texts FillColumns put there, which are no colours.
    int place = 0;
    for (const CQBWebSettingColor::Colour& c : CQBWebSettingColor::Colours())
        v.*c.member = CString::Sprintf("#%02d%04d", int(prefix.size()), ++place);
    for (CString CQBWebSettingMain::*colour : CQBWebSettingsValue::FrameColours())
        v.*colour = CString::Sprintf("#%02d%04d", int(prefix.size()), ++place);
    // FillColumns gave the sport id its place number. The value has to stand for the master
    // colours instead, sport -1 with the master flag set, because AddMasterColours stores this row
    // as it is.
    v.SetQBSportID(-1);
    v.SetMaster(true);
    v.sort = 3;
    v.ftp_option = 1;
    return v;
}

// Lists each column with the parts that claim it and compares the whole list, so a column added to
// a row fails here until it is given a part and entered in the expected text.
TEST(WebSettingsValueParts, EveryColumnButTheKeysBelongsToExactlyOnePart) {
    using V = CQBWebSettingsValue;
    // Gives the names of the parts that claim a column, joined by commas: nothing for a key,
    // "Site" for one part, "Site,Frames" if two claimed it. An exact match of the list therefore
    // also rules out overlaps.
    const auto partsOf = [](const char* column) {
        std::string parts;
        for (auto [part, name] : {std::pair{V::Colours, "Colours"}, std::pair{V::Site, "Site"},
                                  std::pair{V::Frames, "Frames"}, std::pair{V::Publishing, "Publishing"}})
            if (V::IsColumnOf(part, column)) parts += std::string(parts.empty() ? "" : ",") + name;
        return parts;
    };
    std::string all;
    for (const auto& c : CQBWebSettingColor::Columns()) all += std::string(c.name) + ":" + partsOf(c.name) + " ";
    EXPECT_EQ(all, "id: qb_sport_id: master: active_link:Colours bracket_background:Colours bracket_font:Colours "
                   "bracket_main_font:Colours bracket_shadow:Colours hyperlink:Colours standings_background:Colours "
                   "standings_dark:Colours standings_dark_font:Colours standings_font:Colours standings_light:Colours "
                   "standings_light_font:Colours visited_link:Colours ");
    all.clear();
    for (const auto& c : CQBWebSettingMain::Columns()) all += std::string(c.name) + ":" + partsOf(c.name) + " ";
    EXPECT_EQ(all, "id: contact_name:Site email_address:Site home_page:Site company_name:Site sort:Site "
                   "first_logo:Frames second_logo:Frames hyperlink_one:Frames hyperlink_two:Frames "
                   "banner_background:Frames banner_font:Frames content_background:Frames content_font:Frames "
                   "content_hyperlink:Frames message:Frames ");
    all.clear();
    for (const auto& c : CQBWebSettingSecurity::Columns()) all += std::string(c.name) + ":" + partsOf(c.name) + " ";
    EXPECT_EQ(all, "id: ftp_option:Publishing host_name:Publishing ssl:Publishing login_name:Publishing "
                   "login_password:Publishing upload_directory:Publishing page_directory:Publishing "
                   "external_program:Publishing command_line_argument:Publishing ");
    // Main covers both Site (sort) and Frames (message) and so is not asked for in partsOf. The id
    // belongs to no part, not even to All.
    EXPECT_TRUE(V::IsColumnOf(V::Main, "message"));
    EXPECT_TRUE(V::IsColumnOf(V::Main, "sort"));
    EXPECT_FALSE(V::IsColumnOf(V::All, "id"));

    // The frame colours are the main row's colour columns.
    CQBWebSettingsValue v;
    // "blue" is not an accepted form, so Validate names each column that FrameColours reaches; a
    // colour column missing from that list would leave its line out.
    for (CString CQBWebSettingMain::*colour : V::FrameColours()) v.*colour = "blue";
    EXPECT_EQ(v.MainRow().Validate(), "banner_background is not a colour (#rrggbb, #rgb or empty).\r\n"
                            "banner_font is not a colour (#rrggbb, #rgb or empty).\r\n"
                            "content_background is not a colour (#rrggbb, #rgb or empty).\r\n"
                            "content_font is not a colour (#rrggbb, #rgb or empty).\r\n"
                            "content_hyperlink is not a colour (#rrggbb, #rgb or empty).\r\n");
}

TEST(WebSettingsValueParts, TakePartsCopiesOnlyThosePartsAndKeepsTheKeys) {
    // The three ids differ within a value and between the two values, so an id copied along with a
    // part, or taken from the wrong row, would be noticed.
    CQBWebSettingsValue to = Filled("old ");
    to.ColourRow().SetID(7);
    to.MainRow().SetID(8);
    to.PublishingRow().SetID(9);
    // The prefix must differ in length from "old ", as Filled builds the colours from that length:
    // here they begin with "#06", there with "#04".
    CQBWebSettingsValue from = Filled("newer ");
    from.ColourRow().SetID(70);
    from.MainRow().SetID(80);
    from.PublishingRow().SetID(90);
    from.SetQBSportID(5);
    from.SetMaster(false);
    from.sort = 4;
    from.ftp_option = 2;

    // Only two of the four parts are taken first, so the checks after it see both sides: the
    // frames and colours have changed, the site and publishing columns have not.
    to.TakeParts(from, CQBWebSettingsValue::Frames | CQBWebSettingsValue::Colours);
    EXPECT_EQ(to.first_logo, "newer first_logo");
    EXPECT_EQ(to.message, "newer message");
    EXPECT_EQ(to.hyperlink, from.hyperlink);
    // Guards the check before it: had both fills given one colour, that check would pass without a
    // copy.
    EXPECT_NE(to.hyperlink, Filled("old ").hyperlink);
    EXPECT_EQ(to.content_font, from.content_font);
    EXPECT_EQ(to.company_name, "old company_name");
    EXPECT_EQ(to.sort, 3);
    EXPECT_EQ(to.host_name, "old host_name");
    EXPECT_EQ(to.ftp_option, 1);
    // The sport id and the master flag lie in the colours row but in no part, so taking Colours
    // leaves them alone although from holds 5 and false.
    EXPECT_EQ(to.GetQBSportID(), -1);
    EXPECT_TRUE(to.GetMaster());

    // With the other two parts taken as well, the main and publishing rows must equal the source
    // in every column but the id, and the ids must still be 7, 8 and 9.
    to.TakeParts(from, CQBWebSettingsValue::Site | CQBWebSettingsValue::Publishing);
    EXPECT_EQ(ColumnsOf(to.MainRow()), ColumnsOf(from.MainRow()));
    EXPECT_EQ(ColumnsOf(to.PublishingRow()), ColumnsOf(from.PublishingRow()));
    EXPECT_EQ(to.ColourRow().GetID(), 7);
    EXPECT_EQ(to.MainRow().GetID(), 8);
    EXPECT_EQ(to.PublishingRow().GetID(), 9);
}

class WebSettingsValueTest : public vktest::TableTest {
protected:
    // Stores the colours row through its own table class, since the saves in these tests write the
    // main and publishing rows only. Add takes a pointer to a row it may change, hence the copy of
    // the const value's row.
    long AddMasterColours(const CQBWebSettingsValue& v) {
        CQBWebSettingColors colours(&Db());
        CQBWebSettingColor row = v.ColourRow();
        const long id = colours.Add(&row);
        EXPECT_GT(id, 0) << colours.GetLastError();
        return id;
    }
    // Gives -1 when the query returns no row, so a failed count cannot be mistaken for an empty
    // table.
    int Count(const char* table) {
        CDynamicRecordset rs(&Db());
        EXPECT_EQ(rs.Open(("SELECT COUNT(*) FROM " + Q(table)).c_str()), 0);
        return rs.IsEOF() ? -1 : std::stoi(rs.GetField(0)->AsText().str());
    }
};

// Saves a filled value, loads it back on two connections, then saves a single part over it to show
// that the columns of the other parts are left alone.
TEST_P(WebSettingsValueTest, WhatIsSavedLoadsBackColumnForColumn) {
    const CQBWebSettingsValue saved = Filled("#");
    CString error;
    {
        // The commit has to come before the loads below: one of them reads on another connection,
        // which sees committed rows only.
        CDBTransaction transaction(Db());
        ASSERT_TRUE(saved.Save(Db(), CQBWebSettingsValue::Main | CQBWebSettingsValue::Publishing, CQBWebSettingsValue(),
                               error))
            << error;
        ASSERT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(Count("qb_web_setting_mains"), 1);
    EXPECT_EQ(Count("qb_web_setting_securities"), 1);
    const long colourID = AddMasterColours(saved);

    // On the caller's connection, and on one of its own.
    for (CDatabase* db : {&Db(), static_cast<CDatabase*>(nullptr)}) {
        CQBWebSettingsValue read;
        const CQBWebSettingsValue::LoadResult result = read.Load(db);
        EXPECT_EQ(result.read, unsigned(CQBWebSettingsValue::All));
        EXPECT_TRUE(result.failures.empty());
        EXPECT_EQ(ColumnsOf(read.MainRow()), ColumnsOf(saved.MainRow()));
        EXPECT_EQ(ColumnsOf(read.PublishingRow()), ColumnsOf(saved.PublishingRow()));
        EXPECT_EQ(ColumnsOf(read.ColourRow()), ColumnsOf(saved.ColourRow()));
        EXPECT_EQ(read.ColourRow().GetID(), colourID);
        EXPECT_GT(read.MainRow().GetID(), 0);
        EXPECT_GT(read.PublishingRow().GetID(), 0);
    }

    // A second save updates the rows: one part's columns change, the
    // others stay as stored.
    CQBWebSettingsValue site = Filled("other ");
    // Filled always sets sort to 3, so without this line the new value would equal the stored one
    // and the update of sort could not be seen.
    site.sort = 1;
    {
        CDBTransaction transaction(Db());
        // The value passed differs from the stored one in its frame and publishing columns too;
        // only the part mask keeps those from being written.
        ASSERT_TRUE(site.Save(Db(), CQBWebSettingsValue::Site, saved, error)) << error;
        ASSERT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(Count("qb_web_setting_mains"), 1);
    CQBWebSettingsValue read;
    read.Load(&Db());
    EXPECT_EQ(read.company_name, "other company_name");
    EXPECT_EQ(read.sort, 1);
    EXPECT_EQ(read.first_logo, "#first_logo");
    EXPECT_EQ(read.banner_font, saved.banner_font);
    EXPECT_EQ(read.message, "#message");
    EXPECT_EQ(read.host_name, "#host_name");
}

// A table without a row is neither read nor a failure: its bit stays out of the result, its part
// of the value is kept, and no error is reported.
TEST_P(WebSettingsValueTest, MissingRowsKeepTheirPartsAndAnEmptyMessageReadsAsOneBlank) {
    // Nothing stored: nothing read, the defaults stay.
    CQBWebSettingsValue fresh;
    const CQBWebSettingsValue::LoadResult none = fresh.Load(&Db());
    EXPECT_EQ(none.read, 0u);
    EXPECT_TRUE(none.failures.empty());
    EXPECT_EQ(fresh.company_name, "");
    EXPECT_EQ(fresh.message, "");
    EXPECT_EQ(fresh.page_directory, "");
    EXPECT_EQ(fresh.ftp_option, 0);
    // An id of -1 marks a row that has not been stored.
    EXPECT_EQ(fresh.MainRow().GetID(), -1);

    // Only the main row is stored (a first save of the frame columns adds
    // it: its other columns take their defaults, an empty message is
    // stored as one blank).
    CQBWebSettingsValue frames;
    frames.banner_background = "#abc";
    CString error;
    ASSERT_TRUE(frames.Save(Db(), CQBWebSettingsValue::Frames, CQBWebSettingsValue(), error)) << error;
    EXPECT_EQ(Count("qb_web_setting_securities"), 0);
    // Filled beforehand, so that it can be told what Load replaces: the main row is taken over
    // whole, with sort going from 3 to 0, while the other two rows keep their "held" texts.
    CQBWebSettingsValue held = Filled("held ");
    const CQBWebSettingsValue before = held;
    const CQBWebSettingsValue::LoadResult main = held.Load(&Db());
    EXPECT_EQ(main.read, unsigned(CQBWebSettingsValue::Main));
    EXPECT_EQ(held.banner_background, "#abc");
    EXPECT_EQ(held.company_name, "");
    EXPECT_EQ(held.sort, 0);
    EXPECT_EQ(held.message, " ");
    EXPECT_EQ(ColumnsOf(held.PublishingRow()), ColumnsOf(before.PublishingRow()));
    EXPECT_EQ(ColumnsOf(held.ColourRow()), ColumnsOf(before.ColourRow()));

    // Puts a truly empty message in the table with plain SQL, past the save that would store a
    // blank. The value holds "kept?" before the load, so a message that was merely left alone
    // would be noticed.
    Exec("UPDATE " + Q("qb_web_setting_mains") + " SET " + Q("message") + " = ''");
    held.message = "kept?";
    held.Load(&Db());
    EXPECT_EQ(held.message, " ");
}

TEST_P(WebSettingsValueTest, TablesThatCannotBeReadOrWrittenAreNamedAndLoseNothing) {
    CString error;
    ASSERT_TRUE(Filled("#").Save(Db(), CQBWebSettingsValue::Main | CQBWebSettingsValue::Publishing,
                                 CQBWebSettingsValue(), error))
        << error;
    // The stored rows as they are now, compared again at the end of the test after the failed
    // loads and the refused save.
    const std::vector<std::string> before = RowsOf({"qb_web_setting_mains", "qb_web_setting_securities"});

    // No connection: every table is named with its error, every part kept.
    CDatabase closed;
    CQBWebSettingsValue held = Filled("held ");
    // The pointer is not null, so Load uses this closed connection and does not open one of its
    // own.
    const CQBWebSettingsValue::LoadResult failed = held.Load(&closed);
    EXPECT_EQ(failed.read, 0u);
    // Fatal on a mismatch, because the lines below index the failures. They come in the order
    // colours, main, publishing.
    ASSERT_EQ(failed.failures.size(), 3u);
    EXPECT_EQ(failed.failures[0].part, CQBWebSettingsValue::Colours);
    EXPECT_EQ(failed.failures[1].part, CQBWebSettingsValue::Main);
    EXPECT_EQ(failed.failures[2].part, CQBWebSettingsValue::Publishing);
    for (const auto& f : failed.failures) EXPECT_NE(f.error.Find("not open"), -1) << f.error;
    EXPECT_EQ(ColumnsOf(held.MainRow()), ColumnsOf(Filled("held ").MainRow()));

    // One table that cannot be read: the others are read all the same.
    Exec("ALTER TABLE " + Q("qb_web_setting_mains") + " RENAME TO " + Q("qb_web_setting_mains_away"));
    const CQBWebSettingsValue::LoadResult oneFailed = held.Load(&Db());
    // The table gets its name back before the results are checked, since a fatal assertion would
    // otherwise end the test with the table still renamed.
    Exec("ALTER TABLE " + Q("qb_web_setting_mains_away") + " RENAME TO " + Q("qb_web_setting_mains"));
    // The colours table is readable but holds no row in this test, so Colours appears neither
    // among the parts read nor among the failures.
    EXPECT_EQ(oneFailed.read, unsigned(CQBWebSettingsValue::Publishing));
    ASSERT_EQ(oneFailed.failures.size(), 1u);
    EXPECT_EQ(oneFailed.failures[0].part, CQBWebSettingsValue::Main);
    EXPECT_FALSE(oneFailed.failures[0].error.IsEmpty());
    EXPECT_EQ(held.company_name, "held company_name");
    EXPECT_EQ(held.host_name, "#host_name");

    // A refused row: false with the table's error; in the caller's
    // transaction nothing of the save stays.
    RefuseInDatabase("qb_web_setting_mains", "UPDATE");
    {
        // Only updates of the main table are refused, so the publishing row may have been written
        // by the time the save fails; the rollback takes that back too.
        CDBTransaction transaction(Db());
        const CQBWebSettingsValue other = Filled("other ");
        EXPECT_FALSE(other.Save(Db(), CQBWebSettingsValue::Publishing | CQBWebSettingsValue::Site, Filled("#"), error));
        EXPECT_NE(error.Find("refused by test"), -1) << error;
        transaction.Rollback();
    }
    EXPECT_EQ(RowsOf({"qb_web_setting_mains", "qb_web_setting_securities"}), before);
}

VK_INSTANTIATE_DB_TEST(WebSettingsValueTest);

}  // namespace
