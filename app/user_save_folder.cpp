/*
 * Chooses the per-user save folder from the environment and creates it. currentHomeEnvironment
 * gathers the candidates, userSaveFolder picks one without touching the disk, and
 * makeUserSaveFolder makes the result. When no candidate will do, the folder comes back empty and
 * its `from` carries the reason instead of the source, which makeUserSaveFolder turns into its
 * error message.
 */
#include "user_save_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInside[] = {"wardrobe-of-worlds", "WardrobeOfWorlds"};

std::optional<std::string> variable(const char* name) {
    if (const char* v = std::getenv(name)) return std::string(v);
    return std::nullopt;
}

std::optional<std::string> accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    // pw_dir points into the local buffer, so the text has to be copied out before returning.
    return std::string(found->pw_dir);
}

/// Why a value cannot be a base folder, or nothing when it can.
std::optional<std::string> unusable(const std::optional<std::string>& value) {
    if (!value) return "is not set";
    if (value->empty()) return "is empty";
    if (!fs::path(*value).is_absolute()) return "is the relative path '" + *value + "'";
    return std::nullopt;
}

// For example, the base /srv/data gives /srv/data/wardrobe-of-worlds/WardrobeOfWorlds.
UserSaveFolder inside(const fs::path& base, std::string from) {
    fs::path dir = base;
    for (const char* part : kInside) dir /= part;
    return {dir, std::move(from)};
}

}  // namespace

HomeEnvironment currentHomeEnvironment() {
    return {variable("XDG_DATA_HOME"), variable("HOME"), accountHome()};
}

// The first absolute path wins. With XDG_DATA_HOME set to the relative "data" and HOME to /home/u,
// the base is /home/u/.local/share.
UserSaveFolder userSaveFolder(const HomeEnvironment& env) {
    const auto xdg = unusable(env.xdgDataHome);
    if (!xdg) return inside(*env.xdgDataHome, "XDG_DATA_HOME");
    const auto home = unusable(env.home);
    if (!home) return inside(fs::path(*env.home) / ".local/share", "HOME");
    const auto account = unusable(env.accountHome);
    if (!account) return inside(fs::path(*env.accountHome) / ".local/share", "the home of this user's account");
    return {{},
            "XDG_DATA_HOME " + *xdg + ", HOME " + *home + ", and the home of this user's account " +
                (env.accountHome ? *account : "is not known")};
}

bool makeUserSaveFolder(const UserSaveFolder& folder, std::string& why) {
    if (folder.dir.empty()) {
        why = "no folder for the save: " + folder.from;
        return false;
    }
    // One level at a time, each new one private to the user; one there already is kept as it is.
    fs::path made;
    for (const auto& part : folder.dir) {
        made /= part;
        // EEXIST is also what a plain file gives, so it does not prove a folder: a file midway
        // makes the next mkdir fail, and one at the last level is caught by the stat below.
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        why = "cannot make the save folder " + folder.dir.string() + " (from " + folder.from + "): making " +
              made.string() + " failed: " + std::generic_category().message(errno);
        return false;
    }
    struct stat st {};
    const bool read = ::stat(folder.dir.c_str(), &st) == 0;
    if (read && S_ISDIR(st.st_mode)) return true;
    why = "cannot make the save folder " + folder.dir.string() + " (from " + folder.from + "): " +
          (read ? std::string("a file of that name is in the way") : std::generic_category().message(errno));
    return false;
}
