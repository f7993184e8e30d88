// The term and sport lists of the login, against the sample campus.
#include <gtest/gtest.h>

#include "CampusFixture.h"
#include "ClientLists.h"

namespace {

class ClientListsTest : public vktest::CampusTest {};

TEST_P(ClientListsTest, TermsAndSportsCarryTheirOwnIdsInNameOrder) {
    std::vector<CIdEntry> terms, sports;
    CString error;
    ASSERT_TRUE(CClientLists::LoadTerms(terms, error)) << error;
    ASSERT_FALSE(terms.empty());
    // Neighbours are compared without regard to case, and equal names are allowed.
    for (size_t i = 1; i < terms.size(); ++i) EXPECT_LE(terms[i - 1].text.CompareNoCase(terms[i].text), 0);
    const int index = CClientLists::IndexOfID(terms, m_lTermID);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(CClientLists::LoadSports(m_lTermID, sports, error)) << error;
    ASSERT_FALSE(sports.empty());
    // Reading each sport back by its id proves that id, name and term belong together.
    for (const CIdEntry& s : sports) {
        CQBSports table(&Db());
        ASSERT_EQ(table.GetQBSportByID(s.id, "id, sport_name, term_id", ""), 1);
        EXPECT_EQ(table.GetAt(0)->GetSportName(), s.text);
        EXPECT_EQ(table.GetAt(0)->GetTermID(), m_lTermID);
    }
    // An unknown term is no error. The list still holds the sports loaded above, so finding it
    // empty shows that LoadSports also clears it.
    ASSERT_TRUE(CClientLists::LoadSports(999999, sports, error));
    EXPECT_TRUE(sports.empty());
    EXPECT_EQ(CClientLists::IndexOfID(terms, 999999), -1);
}

VK_INSTANTIATE_DB_TEST(ClientListsTest);

}  // namespace
