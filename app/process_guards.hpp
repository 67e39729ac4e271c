#pragma once
// What the process does for its save folder around a game: one game at a
// time per folder, and the closing save on a hang-up.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/save_folder_lock.hpp"

/// The save folder's lock for a game about to start. When another game holds
/// it, or it cannot be locked at all, throws std::runtime_error saying so,
/// naming the folder.
[[nodiscard]] engine::SaveFolderLock lockSaveFolder(const std::filesystem::path& dir);

/// SIGHUP (the terminal or session went away) ends the game as SIGTERM does:
/// the loop stops and the closing save is made. Call once the window system
/// has set up its own SIGTERM handling.
void endOnHangupAsOnTerminate();
