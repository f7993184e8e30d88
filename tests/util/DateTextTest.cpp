// Date texts typed into grid cells and given on command lines.
#include <gtest/gtest.h>

#include "util/DateText.h"

namespace {

// Runs MakeDateFromText over a table of texts, then ParseDateTimeText over free texts with and
// without a date.
TEST(DateTextTest, FixedPositionDatesAndParsedTexts) {
    struct Case {
        const char* text;
        BOOL slashed;
        int y, m, d;  // y 0: invalid
    } cases[] = {
        {"02/29/2004", TRUE, 2004, 2, 29}, {"02/29/2003", TRUE, 0, 0, 0}, {"12312004", FALSE, 2004, 12, 31},
        {"12312004", TRUE, 0, 0, 0},       {"1/5/2004", TRUE, 0, 0, 0},   {"13/01/2004", TRUE, 0, 0, 0},
        {"01/01/0099", TRUE, 0, 0, 0},     {"", FALSE, 0, 0, 0},          {"07-04-2026", TRUE, 2026, 7, 4},
    };
    for (const Case& c : cases) {
        // With TRUE the digits must stand at fixed places around two separators, which may be
        // hyphens; 1/5/2004 fails for want of its zeros. With FALSE the eight digits stand
        // together.
        const COleDateTime dt = MakeDateFromText(c.text, c.slashed);
        if (!c.y) {
            EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid) << c.text;
            continue;
        }
        // Stops here on an invalid date, whose fields would mean nothing.
        ASSERT_EQ(dt.GetStatus(), COleDateTime::valid) << c.text;
        EXPECT_EQ(dt.GetYear(), c.y);
        EXPECT_EQ(dt.GetMonth(), c.m);
        EXPECT_EQ(dt.GetDay(), c.d);
        EXPECT_EQ(dt.GetHour(), 0);
    }
    EXPECT_EQ(ParseDateTimeText("").GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(ParseDateTimeText("no date").GetStatus(), COleDateTime::invalid);
    const COleDateTime dt = ParseDateTimeText("3/7/2026 6:30 PM");
    ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
    // The PM is taken into account: 6:30 PM gives hour 18.
    EXPECT_EQ(dt.GetHour(), 18);
    EXPECT_EQ(dt.GetMinute(), 30);
}

}  // namespace
