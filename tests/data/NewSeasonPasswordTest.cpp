// The New Season password: stored as a salted hash in vkqbclnt.ini beside
// the programs, checked by verification.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "data/NewSeasonPassword.h"
#include "data/PasswordHash.h"
#include "platform/Profile.h"
#include "tests/common/TestConfig.h"

namespace {

TEST(NewSeasonPasswordTest, OnlyTheStoredPasswordInItsOwnCaseIsAccepted) {
    CPasswordHash::SetIterations(1000);
    vktest::ProgramFolderWithIni folder(nullptr);
    // Nothing stored: nothing is accepted, the empty text included.
    EXPECT_FALSE(CNewSeasonPassword::IsSet());
    EXPECT_FALSE(CNewSeasonPassword::Verify(""));
    EXPECT_FALSE(CNewSeasonPassword::Verify("anything"));

    CString error;
    EXPECT_FALSE(CNewSeasonPassword::Store("", error));
    EXPECT_FALSE(error.IsEmpty());
    ASSERT_TRUE(CNewSeasonPassword::Store("Spring-Reset", error)) << error;
    EXPECT_TRUE(CNewSeasonPassword::IsSet());
    EXPECT_TRUE(CNewSeasonPassword::Verify("Spring-Reset"));
    EXPECT_FALSE(CNewSeasonPassword::Verify("spring-reset"));
    EXPECT_FALSE(CNewSeasonPassword::Verify("Spring-Reset "));
    // The file holds a hash, never the password.
    std::ifstream in(folder.Path() / "vkqbclnt.ini");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Spring-Reset"), std::string::npos);
    EXPECT_NE(text.find("[New Season]"), std::string::npos);
    // Other sections of the file stay.
    WritePrivateProfileString("Offense", "Points", "1", CNewSeasonPassword::DefaultPath());
    ASSERT_TRUE(CNewSeasonPassword::Store("Other", error));
    EXPECT_EQ(GetProfileText("Offense", "Points", "", CNewSeasonPassword::DefaultPath()), "1");
    EXPECT_TRUE(CNewSeasonPassword::Verify("Other"));
    CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
}

}  // namespace
