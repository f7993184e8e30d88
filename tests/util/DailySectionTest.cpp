// The Daily section of vkqbclnt.ini as the three programs meet in it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "util/DailySection.h"
#include "tests/common/TestConfig.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DailySection, TheRequestIsWrittenInOrderAndAnsweredInTheSameFile) {
    vktest::ProgramFolderWithIni folder(nullptr);
    const std::filesystem::path ini = folder.Path() / "vkqbclnt.ini";
    std::ofstream(ini) << "[New Season]\nPassword=x\n";

    const CDailySection daily;
    EXPECT_EQ(std::string(daily.GetPath()), ini.string());
    // Nothing written yet: every key reads as "DEFAULT".
    for (const CString& value : {daily.GetSportID(), daily.GetStart(), daily.GetEnd(), daily.GetFinished()})
        EXPECT_EQ(value, CDailySection::kDefault);

    ASSERT_TRUE(daily.WriteRequest(12, COleDateTime(2003, 9, 5, 18, 30, 0), COleDateTime(2026, 11, 30, 0, 0, 0)));
    EXPECT_EQ(FileText(ini).substr(FileText(ini).find("[Daily]")),
              "[Daily]\nSport_ID=12\nStart=9/5/03\nEnd=11/30/26\nFinished=DEFAULT\n");
    EXPECT_NE(FileText(ini).find("Password=x"), std::string::npos);  // other sections kept

    ASSERT_TRUE(daily.WriteFinished());
    EXPECT_EQ(daily.GetFinished(), "Yes");
    // A sport written alone (before the Default mode) keeps the other keys.
    ASSERT_TRUE(daily.WriteSportID(7));
    EXPECT_EQ(daily.GetSportID(), "7");
    EXPECT_EQ(daily.GetStart(), "9/5/03");
}

// The days a pane may ask for are the ones the generator reads back as the
// same days from their two-digit years.
TEST(DailySection, TheDaysOfTheRequestReadBackAsWritten) {
    struct Case {
        COleDateTime day;
        bool same;
    } cases[] = {
        {COleDateTime(CDailySection::kFirstYear, 1, 1, 0, 0, 0), true},
        {COleDateTime(CDailySection::kLastYear, 12, 31, 0, 0, 0), true},
        {COleDateTime(2003, 9, 5, 0, 0, 0), true},
        {COleDateTime(CDailySection::kFirstYear - 1, 12, 31, 0, 0, 0), false},
        {COleDateTime(CDailySection::kLastYear + 1, 1, 1, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        COleDateTime read;
        ASSERT_TRUE(read.ParseDateTime(c.day.Format(CDailySection::kDayForm), VAR_DATEVALUEONLY));
        EXPECT_EQ(read == c.day, c.same) << c.day.Format("%Y-%m-%d");
    }
}

}  // namespace
