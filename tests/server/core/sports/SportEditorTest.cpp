// The sport dialog's saves without its window, on the tiny sample campus:
// a new sport with its model's default headings, all or nothing; an edit
// that rewrites the headings or nothing; the statistics switched off only
// after the question; the new sport handed to the generator.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "util/DailySection.h"
#include "tests/common/GeneratorRun.h"
#include "platform/Notice.h"
#include "data/QBColumnHeaders.h"
#include "data/QBRosters.h"
#include "data/QBStatistics.h"
#include "server/core/sports/ServerIniFile.h"
#include "server/core/sports/SportEditor.h"
#include "server/core/sports/SportHeadingLists.h"
#include "data/StandingsLabels.h"
#include "data/SportStatistics.h"
#include "tests/common/StringItems.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TinyCampusFixture.h"

namespace {

using vktest::Items;

class SportEditorTest : public vktest::TinyCampusTest {
protected:
    // A new sport of the model as the dialog fills it.
    CQBSport NewSport(const char* name, const char* model) {
        CQBSport row;
        row.SetTermID(m_lTermID);
        row.SetSportName(name);
        row.SetSportModel(model);
        row.SetScoringModel(CSportHeadingLists::ScoringModelOf(model));
        row.SetDefaultHour(1);
        return row;
    }
    std::vector<std::string> Headings(long sportID) {
        CQBColumnHeaders headers(&Db());
        CStringArray names;
        for (int i = 0, n = headers.GetQBColumnHeadersByQBSportID(sportID, "", ""); i < n; ++i)
            names.Add(headers.GetAt(i)->GetHeaderName());
        return Items(names);
    }
    long SportsNamed(const char* name) {
        return Count("qb_sports", CString::Sprintf("|s|sport_name|e| = '%s'", name));
    }

    const CServerIniFile m_ini{VK_TEST_BIN_DIR "/vkqbserv.ini"};
};

TEST_P(SportEditorTest, ANewSportGetsItsModelsDefaultHeadings) {
    CSportHeadingLists lists(m_ini);
    lists.RestoreDefaults("Basketball");
    ASSERT_FALSE(lists.Selected().IsEmpty());
    long id = -1;
    CString error;
    ASSERT_TRUE(CSportEditor::Add(NewSport("Hoops", "Basketball"), lists.Selected(), id, error)) << error;
    ASSERT_GT(id, 0);
    EXPECT_EQ(Headings(id), Items(m_ini.GetDefaultHeadings("Basketball")));

    CQBSport row;
    CStringArray headings;
    ASSERT_TRUE(CSportEditor::Load(id, row, headings, error)) << error;
    EXPECT_EQ(row.GetSportName(), "Hoops");
    EXPECT_EQ(row.GetTermID(), m_lTermID);
    EXPECT_EQ(Items(headings), Headings(id));

    EXPECT_FALSE(CSportEditor::Load(id + 1000, row, headings, error));
    EXPECT_EQ(error, "The sport was deleted by another user.");
}

TEST_P(SportEditorTest, AFailedHeadingLeavesNoSportAndTheNextSaveAddsIt) {
    CSportHeadingLists lists(m_ini);
    lists.RestoreDefaults("Soccer");
    const auto before = RowsOf({"qb_sports", "qb_column_headers"});
    RefuseInDatabase("qb_column_headers", "INSERT", "NEW." + Q("index") + " = 2");
    long id = -1;
    CString error;
    EXPECT_FALSE(CSportEditor::Add(NewSport("Futbol", "Soccer"), lists.Selected(), id, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(id, -1);
    EXPECT_EQ(RowsOf({"qb_sports", "qb_column_headers"}), before);

    // A refused sport row: nothing either.
    DropRefusals();
    RefuseInDatabase("qb_sports", "INSERT");
    EXPECT_FALSE(CSportEditor::Add(NewSport("Futbol", "Soccer"), lists.Selected(), id, error));
    EXPECT_EQ(RowsOf({"qb_sports", "qb_column_headers"}), before);

    DropRefusals();
    ASSERT_TRUE(CSportEditor::Add(NewSport("Futbol", "Soccer"), lists.Selected(), id, error)) << error;
    EXPECT_EQ(SportsNamed("Futbol"), 1);
    EXPECT_EQ(Headings(id), Items(lists.Selected()));
}

// The term goes (another user's delete) while the dialog is open: the add
// stores no sport and no headings and says why, so the dialog announces no
// new sport to the generator.
TEST_P(SportEditorTest, ASportOfATermDeletedMeanwhileIsRefused) {
    CSportHeadingLists lists(m_ini);
    lists.RestoreDefaults("Soccer");
    Exec("INSERT INTO " + Q("terms") + " (" + Q("term_name") + ") VALUES ('Summer')");
    CQBSport row = NewSport("Futbol", "Soccer");
    row.SetTermID(vktest::QueryLong(Db(), "SELECT MAX(" + Q("id") + ") FROM " + Q("terms")));
    Exec("DELETE FROM " + Q("terms") + " WHERE " + Q("id") + " = " + std::to_string(row.GetTermID()));
    const auto before = RowsOf({"qb_sports", "qb_column_headers"});
    long id = -1;
    CString error;
    EXPECT_FALSE(CSportEditor::Add(row, lists.Selected(), id, error));
    EXPECT_EQ(error, "The term was deleted by another user.");
    EXPECT_EQ(id, -1);
    EXPECT_EQ(RowsOf({"qb_sports", "qb_column_headers"}), before);
}

TEST_P(SportEditorTest, AnEditRewritesTheHeadingsOrNothing) {
    CQBSport row;
    CStringArray headings;
    CString error;
    ASSERT_TRUE(CSportEditor::Load(m_lSportID, row, headings, error)) << error;
    CStringArray changed;
    for (const char* h : {"Ranking", "Team Name", "Blank", "Offense:Goals For", "Blank"}) changed.Add(h);

    const auto before = RowsOf({"qb_sports", "qb_column_headers"});
    // The heading at place 3 is written over the row of one no longer listed.
    RefuseInDatabase("qb_column_headers", "UPDATE", "NEW." + Q("index") + " = 3");
    CQBSport renamed = row;
    renamed.SetSportName("Renamed");
    CQBSport loaded = row;
    EXPECT_FALSE(CSportEditor::Update(renamed, loaded, headings, changed, error));
    EXPECT_NE(error.Find("refused by test"), -1) << error;
    EXPECT_EQ(renamed.GetSportName(), "Renamed");
    EXPECT_EQ(RowsOf({"qb_sports", "qb_column_headers"}), before);

    DropRefusals();
    ASSERT_TRUE(CSportEditor::Update(renamed, loaded, headings, changed, error)) << error;
    EXPECT_TRUE(error.IsEmpty()) << error;
    EXPECT_EQ(Headings(m_lSportID), Items(changed));
    EXPECT_EQ(SportsNamed("Renamed"), 1);
}

// An edit saved as the dialog saves it (its row built with both stamps at
// the moment of OK) marks the sport changed and keeps the stamp of its last
// publication: the next full run of the generator publishes the edit.
TEST_P(SportEditorTest, AnEditedSportIsOnTheSiteAfterTheNextFullRun) {
    namespace fs = std::filesystem;
    const fs::path folder = m_folder->Path(), pages = folder / "pages";
    ASSERT_EQ(vktest::InstallGenerator(Db(), Kind(), folder, pages), "");
    vktest::ProgramRun run = vktest::RunFullSite(folder);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const COleDateTime changed(2020, 1, 1, 0, 0, 0), written(2020, 1, 2, 0, 0, 0);
    Exec("UPDATE " + Q("qb_sports") + " SET " + Q("last_accessed") + " = " +
         CVkUFunctions::FormatSQLDateTime(changed, Kind()).str() + ", " + Q("last_web_creation") + " = " +
         CVkUFunctions::FormatSQLDateTime(written, Kind()).str());
    // A standings column of the sport's pages that no page shows yet.
    const std::string label = StandingsColumnLabel("Team Number").str();
    auto published = [&] {
        for (const auto& e : fs::directory_iterator(pages)) {
            const std::string html = vktest::ReadWholeFile(e.path());
            if (html.find("Standings and Schedules") != std::string::npos && html.find(label) != std::string::npos)
                return true;
        }
        return false;
    };
    ASSERT_FALSE(published());

    CQBSport row;
    CStringArray headings;
    CString error;
    ASSERT_TRUE(CSportEditor::Load(m_lSportID, row, headings, error)) << error;
    const COleDateTime ok = COleDateTime::GetCurrentTime();
    row.SetLastAccessed(ok);
    row.SetLastWebCreation(ok);
    CStringArray edited = headings;
    edited.Add("Team Number");
    CQBSport loaded = row;
    ASSERT_TRUE(CSportEditor::Update(row, loaded, headings, edited, error)) << error;
    CQBSports sports(&Db());
    ASSERT_EQ(sports.GetQBSportByID(m_lSportID, "last_accessed, last_web_creation", ""), 1);
    EXPECT_EQ(sports.GetAt(0)->GetLastWebCreation(), written);
    EXPECT_GT(sports.GetAt(0)->GetLastAccessed(), written);

    run = vktest::RunFullSite(folder);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(published()) << run.out;
}

TEST_P(SportEditorTest, StatisticsAreSwitchedOffOnlyAfterTheQuestion) {
    CQBSport row;
    CStringArray headings;
    CString error;
    ASSERT_TRUE(CSportEditor::Load(m_lSportID, row, headings, error)) << error;
    const CString table = row.GetStatisticsTable();
    ASSERT_FALSE(table.IsEmpty());
    const CString bySport = CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID);
    const long definitions = Count("qb_statistics", bySport);
    ASSERT_GT(definitions, 0);

    // No keeps them, and the row says so.
    CQBSport loaded = row;
    CQBSport off = row;
    off.SetStatistics(false);
    m_notices.QueueAnswer(IDNO);
    ASSERT_TRUE(CSportEditor::Update(off, loaded, headings, headings, error)) << error;
    ASSERT_EQ(m_notices.Count(), 1u);
    EXPECT_NE(m_notices.LastText().Find("Are you sure you want to remove these statistics?"), -1);
    EXPECT_TRUE(off.GetStatistics());
    EXPECT_EQ(off.GetStatisticsTable(), table);
    EXPECT_EQ(Count("qb_statistics", bySport), definitions);
    EXPECT_TRUE(CSportStatistics(table, &Db()).TableExists());

    // Yes removes the definitions and, after the commit, the table.
    off = row;
    off.SetStatistics(false);
    m_notices.QueueAnswer(IDYES);
    ASSERT_TRUE(CSportEditor::Update(off, loaded, headings, headings, error)) << error;
    EXPECT_TRUE(error.IsEmpty()) << error;
    EXPECT_TRUE(off.GetStatisticsTable().IsEmpty());
    EXPECT_EQ(Count("qb_statistics", bySport), 0);
    EXPECT_FALSE(CSportStatistics(table, &Db()).TableExists());
    ASSERT_TRUE(CSportEditor::Load(m_lSportID, row, headings, error)) << error;
    EXPECT_FALSE(row.GetStatistics());
    EXPECT_TRUE(row.GetStatisticsTable().IsEmpty());
}

// Answers the save's questions and, while each is open, writes from the
// test's own connection: a question asked inside the save's transaction
// would find the database held (SQLite holds it whole).
class WriteWhileAskedSink : public CRecordingNoticeSink {
public:
    explicit WriteWhileAskedSink(CDatabase& db) : m_db(db) {}
    int MessageBox(const CString& text, const CString& caption, UINT type) override {
        m_failures += vktest::detail::ExecAll(m_db, {"UPDATE terms SET term_name = term_name"});
        return CRecordingNoticeSink::MessageBox(text, caption, type);
    }
    std::string m_failures;

private:
    CDatabase& m_db;
};

TEST_P(SportEditorTest, TheRemovalsAreAskedBeforeTheSaveBegins) {
    CQBSport row;
    CStringArray headings;
    CString error;
    ASSERT_TRUE(CSportEditor::Load(m_lSportID, row, headings, error)) << error;
    const CString bySport = CString::Sprintf("|s|qb_sport_id|e| = %ld", m_lSportID);
    const long rosters = CQBRosters(&Db()).CountQBRostersByQBSportID(m_lSportID);
    ASSERT_GT(rosters, 0);
    ASSERT_TRUE(row.GetParticipants());
    ASSERT_FALSE(row.GetStatisticsTable().IsEmpty());

    // Both switched off: the rosters' question first, then the statistics';
    // No to the rosters keeps them and switches participants back on, Yes
    // to the statistics removes them.
    WriteWhileAskedSink sink(Db());
    CScopedNoticeSink scoped(sink);
    CQBSport loaded = row;
    CQBSport off = row;
    off.SetParticipants(false);
    off.SetStatistics(false);
    sink.QueueAnswer(IDNO);
    sink.QueueAnswer(IDYES);
    ASSERT_TRUE(CSportEditor::Update(off, loaded, headings, headings, error)) << error;
    ASSERT_EQ(sink.Count(), 2u);
    EXPECT_EQ(sink.Notices()[0].text, CString(CQBSports::kRemoveRostersQuestion));
    EXPECT_EQ(sink.Notices()[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(sink.Notices()[1].text, CString(CQBSports::kRemoveStatisticsQuestion));
    EXPECT_EQ(sink.m_failures, "");
    EXPECT_TRUE(off.GetParticipants());
    EXPECT_TRUE(off.GetStatisticsTable().IsEmpty());
    EXPECT_EQ(CQBRosters(&Db()).CountQBRostersByQBSportID(m_lSportID), rosters);
    EXPECT_EQ(Count("qb_statistics", bySport), 0);

    // Nothing left to remove: no question.
    sink.Clear();
    ASSERT_TRUE(CSportEditor::UpdateRow(off, loaded, error)) << error;
    EXPECT_EQ(sink.Count(), 0u);

    // A row the save refuses is refused without a question.
    CQBSport unnamed = off;
    unnamed.SetSportName("");
    unnamed.SetParticipants(false);
    EXPECT_FALSE(CSportEditor::Update(unnamed, loaded, headings, headings, error));
    EXPECT_NE(error.Find("Enter a sport name."), -1) << error;
    EXPECT_EQ(sink.Count(), 0u);
    EXPECT_EQ(CQBRosters(&Db()).CountQBRostersByQBSportID(m_lSportID), rosters);
}

TEST_P(SportEditorTest, ANewSportIsHandedToTheGenerator) {
    const std::filesystem::path folder = m_folder->Path();
    CDailySection daily;
    // Another key of the section is left as it was.
    ASSERT_TRUE(daily.WriteFinished());

    // Without the generator the start fails with its reason; the key is
    // written all the same.
    const CString missing = CSportEditor::AnnounceNewSport(41);
    EXPECT_EQ(missing.Find("Error: ShellExecute Falied\nThe specified file was not found.\n"), 0) << missing;
    EXPECT_EQ(daily.GetSportID(), "41");

    // A stand-in generator records its arguments (the file appears whole).
    std::ofstream(folder / "VkQbWeb") << "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do echo \"$a\"; done > "
                                         "\"$d/started.tmp\" && mv \"$d/started.tmp\" \"$d/started\"\n";
    chmod((folder / "VkQbWeb").c_str(), 0755);
    EXPECT_EQ(CSportEditor::AnnounceNewSport(42), "");
    EXPECT_EQ(daily.GetSportID(), "42");
    EXPECT_EQ(daily.GetFinished(), "Yes");
    for (int i = 0; i < 3000 && !std::filesystem::exists(folder / "started"); ++i) usleep(10000);
    EXPECT_EQ(vktest::ReadWholeFile(folder / "started"), "Quorbell\nDefault\n");
}

VK_INSTANTIATE_DB_TEST(SportEditorTest);

} // namespace
