#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "data_folder.hpp"

namespace fs = std::filesystem;

// PREFIX/bin/wardrobe with every place the data may be: the installed data wins, then a data
// folder beside the executable, then the build folder's, then the working folder's.
TEST(DataFolder, InstalledDataBeforeTheExecutablesFolderTheBuildFolderAndTheWorkingFolder) {
    const fs::path prefix = fs::temp_directory_path() / ("data-folder-" + std::to_string(std::random_device{}()));
    const fs::path bin = prefix / "bin";
    const fs::path installed = (bin / installedDataFromBin()).lexically_normal();
    const fs::path beside = bin / "data", build = prefix / "data";
    for (const auto& d : {installed, beside, build}) fs::create_directories(d / "sounds");
    fs::create_directories(prefix / "empty" / "data");  // no sounds: not game data

    EXPECT_EQ(findDataDir(bin), installed);
    EXPECT_EQ(findDataDir(bin.string() + "/"), installed) << "as the platform writes the folder";
    fs::remove_all(installed);
    EXPECT_EQ(findDataDir(bin), beside);
    fs::remove_all(beside);
    EXPECT_EQ(findDataDir(bin), build);
    fs::remove_all(build);
    EXPECT_EQ(findDataDir(bin), fs::path("data"));
    EXPECT_EQ(findDataDir(prefix / "empty"), fs::path("data"));
    fs::remove_all(prefix);
}
