#pragma once
// Where the game's data is, found from the executable's own folder, so that an installed
// game runs from any prefix, also from one moved after installing.
#include <filesystem>

/// The installed data folder relative to the installed executable's folder
/// (PREFIX/bin → PREFIX/share/wardrobe-of-worlds, as the install rules put them).
std::filesystem::path installedDataFromBin();

/// For an executable in `exeDir`: the installed data, else a `data` folder beside the
/// executable, else the build folder's (build/app/wardrobe → build/data); a folder counts
/// when it holds the sounds. Else `data` in the working folder.
std::filesystem::path findDataDir(const std::filesystem::path& exeDir);
