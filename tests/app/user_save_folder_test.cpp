/*
 * Checks first how the save folder is chosen from three possible homes, then how it is made on
 * disk. The choice carries both a path and the words saying where it came from, which the refusal
 * messages reuse.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "user_save_folder.hpp"

namespace fs = std::filesystem;

// Each setting of the variables against where the save goes, or what the refusal names.
TEST(UserSaveFolder, FollowsTheXdgRulesAndNeverTheWorkingFolder) {
    // Kept apart from the empty string, because the refusal words differ: "is not set" against "is
    // empty".
    const std::optional<std::string> unset;
    struct Case {
        HomeEnvironment env;
        const char* dir;   // "" when there is none
        const char* said;  // in `from`
    };
    // The values are XDG_DATA_HOME, HOME and the account's home, tried in that order. An unset,
    // empty or relative one is passed over: with "data", "/h", "/a" the choice is /h. Only the two
    // homes get .local/share added.
    const Case cases[] = {
        {{"/x", "/h", "/a"}, "/x/wardrobe-of-worlds/WardrobeOfWorlds", "XDG_DATA_HOME"},
        {{unset, "/h", "/a"}, "/h/.local/share/wardrobe-of-worlds/WardrobeOfWorlds", "HOME"},
        {{"", "/h", "/a"}, "/h/.local/share/wardrobe-of-worlds/WardrobeOfWorlds", "HOME"},
        {{"data", "/h", "/a"}, "/h/.local/share/wardrobe-of-worlds/WardrobeOfWorlds", "HOME"},
        {{unset, unset, "/a"}, "/a/.local/share/wardrobe-of-worlds/WardrobeOfWorlds", "account"},
        {{unset, "", "/a"}, "/a/.local/share/wardrobe-of-worlds/WardrobeOfWorlds", "account"},
        {{unset, "home", "/a"}, "/a/.local/share/wardrobe-of-worlds/WardrobeOfWorlds", "account"},
        {{"", unset, unset}, "", "XDG_DATA_HOME is empty, HOME is not set, and the home of this user's account is not known"},
        {{"d", "h", ""}, "", "XDG_DATA_HOME is the relative path 'd', HOME is the relative path 'h', and the home of this user's account is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const UserSaveFolder got = userSaveFolder(c.env);
        EXPECT_EQ(got.dir, fs::path(c.dir));
        EXPECT_NE(got.from.find(c.said), std::string::npos) << got.from;
    }
}

TEST(UserSaveFolder, IsMadePrivateOrRefusedNamingWhatWasTried) {
    const fs::path root = fs::temp_directory_path() / ("user-save-folder-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    std::ofstream(root / "a-file") << "x";
    std::string why;

    // The data folder does not exist yet, so making the save folder has to create its parents too.
    const UserSaveFolder made = userSaveFolder({(root / "data").string(), std::nullopt, std::nullopt});
    ASSERT_TRUE(makeUserSaveFolder(made, why)) << why;
    EXPECT_TRUE(fs::is_directory(made.dir));
    // Equality after masking means that the group and others have no rights at all.
    EXPECT_EQ(fs::status(made.dir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(makeUserSaveFolder(made, why)) << "a folder already there: " << why;

    // A regular file stands where a parent folder is needed, so creation fails. HOME is usable
    // here, yet the message must still name XDG_DATA_HOME: a folder that cannot be made does not
    // lead to the next choice.
    const UserSaveFolder underAFile = userSaveFolder({(root / "a-file").string(), "/h", std::nullopt});
    EXPECT_FALSE(makeUserSaveFolder(underAFile, why));
    EXPECT_NE(why.find("cannot make the save folder " + underAFile.dir.string() + " (from XDG_DATA_HOME)"),
              std::string::npos) << why;

    EXPECT_FALSE(makeUserSaveFolder(userSaveFolder({std::nullopt, std::nullopt, std::nullopt}), why));
    // The string still held the previous refusal, so an exact match also shows that the text is
    // replaced and not appended to.
    EXPECT_EQ(why, "no folder for the save: XDG_DATA_HOME is not set, HOME is not set, and the home of this user's "
                   "account is not known");
    fs::remove_all(root);
}
