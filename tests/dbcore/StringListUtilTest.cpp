/*
 * Runs SplitString and JoinStringArray of one CStringListUtil over tables of cases. A split case
 * goes from a text through a CStringArray into a std::vector, which googletest can compare and
 * print as a whole; a join case goes the other way, from plain strings into an array and out as
 * one text. The separator counts as a whole string, so the column markers "|e|, |s|" split only
 * where all of them stand together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbcore/StringListUtil.h"

namespace {

std::vector<std::string> Items(const CStringArray& a) {
    std::vector<std::string> v;
    for (const auto& s : a) v.push_back(s.str());
    return v;
}

TEST(StringListUtil, SplitString) {
    struct Case {
        const char* text;
        const char* separator;
        BOOL keepEmpty;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b,", ",", FALSE, {"a", "b"}},
        {"a,,b,", ",", TRUE, {"a", "", "b"}},  // nothing after the last separator
        {"id, name, added_by", ", ", FALSE, {"id", "name", "added_by"}},
        {"a;b", "", FALSE, {"a;b"}},  // an empty separator is ","
        {"a,b", "", FALSE, {"a", "b"}},
        {",a", ",", TRUE, {"", "a"}},
        {"", ",", TRUE, {}},
        {"abc", "|e|, |s|", FALSE, {"abc"}},
        {"x|e|, |s|y", "|e|, |s|", FALSE, {"x", "y"}},
    };
    CStringListUtil util;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.separator);
        // A fresh array for each case, because SplitString appends and would otherwise mix in the
        // pieces of the case before.
        CStringArray pieces;
        util.SplitString(c.text, c.separator, pieces, c.keepEmpty);
        EXPECT_EQ(Items(pieces), c.pieces);
    }
    // The pieces are appended to what the array holds.
    CStringArray pieces;
    pieces.Add("first");
    util.SplitString("a,b", ",", pieces, FALSE);
    EXPECT_EQ(Items(pieces), (std::vector<std::string>{"first", "a", "b"}));
}

TEST(StringListUtil, JoinStringArray) {
    struct Case {
        std::vector<const char*> items;
        const char* separator;
        const char* joined;
    } cases[] = {
        {{"id", "name"}, "|e|, |s|", "id|e|, |s|name"},
        {{"a", "b", "c"}, ", ", "a, b, c"},
        {{"a", "b"}, "", "a,b"},  // an empty separator is ","
        {{"only"}, ", ", "only"},
        {{}, ", ", ""},
        {{"", ""}, ";", ";"},
    };
    CStringListUtil util;
    for (const auto& c : cases) {
        CStringArray items;
        for (const char* s : c.items) items.Add(s);
        // Separators go only between items: two empty items with ";" give ";", and no items give
        // an empty text.
        EXPECT_EQ(util.JoinStringArray(c.separator, items), c.joined);
    }
}

}  // namespace
