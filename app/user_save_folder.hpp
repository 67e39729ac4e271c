#pragma once
// Where the installed game keeps the player's save on desktop Linux, by the XDG base
// directory rules, so that Continue finds it from whatever folder the game is started in.
// The folder inside is the one the game has always used, so existing saves are found.
#include <filesystem>
#include <optional>
#include <string>

/// What the save folder is found from: the variables as set (nothing when unset) and the
/// account's home in the password database.
struct HomeEnvironment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::optional<std::string> accountHome;
};

/// This process's environment and account.
[[nodiscard]] HomeEnvironment currentHomeEnvironment();

struct UserSaveFolder {
    std::filesystem::path dir;  ///< empty when there is none
    std::string from;           ///< what it was found from, or, when none, everything tried
};

/// XDG_DATA_HOME when set, non-empty and absolute; else HOME's .local/share, HOME taken from
/// the password database when unset, empty or relative. Never the working folder.
[[nodiscard]] UserSaveFolder userSaveFolder(const HomeEnvironment& env);

/// Makes the folder (private to the user, as the rules ask) unless it is there; false with
/// `why` naming it and what it was found from.
[[nodiscard]] bool makeUserSaveFolder(const UserSaveFolder& folder, std::string& why);
