/*
 * Checks one picture or clip name from a scene against the files of the data folder and adds what
 * is wrong to the shared problem list; nothing is thrown or returned.
 */
#include "engine/scene/scene_data_checks.hpp"

#include <filesystem>

#include "engine/files/game_files.hpp"
#include "engine/scene/scene_loader.hpp"

namespace engine {

// Scene data names files relative to the data folder and never leaves it.
void DataFolderChecks::picture(const std::string& picture, const std::string& where) {
    if (picture.empty()) return;
    // This comes before the exists call, which is then asked only about names that stay inside.
    if (!staysInsideGameFiles(picture)) {
        p_.add(where, "picture \"" + picture + "\" is outside the data folder (use a path inside " +
                           src_.dataDir.string() + ", without .. or a leading /)");
        return;
    }
    // A missing file does not stop the next check: a "door.jpg" that is not there gives two
    // problems.
    if (!src_.files->exists(picture)) p_.add(where, "picture \"" + picture + "\" not found in " + src_.dataDir.string());
    const auto ext = std::filesystem::path(picture).extension().string();
    if (ext != ".svg" && ext != ".png") p_.add(where, "picture \"" + picture + "\" must be .svg or .png");
}

void DataFolderChecks::sound(const std::string& clip, const std::string& where) {
    if (clip.empty()) return;  // said when read
    const std::string folder = (src_.dataDir / "sounds").string();
    // Clips are named without their extension: "knock" is looked for as sounds/knock.wav, then
    // sounds/knock.ogg, and either one is enough.
    if (!staysInsideGameFiles(clip) || clip.find('/') != std::string::npos)
        p_.add(where, "sound \"" + clip + "\" must be a clip name in " + folder + ", not a path");
    else if (!src_.files->exists("sounds/" + clip + ".wav") && !src_.files->exists("sounds/" + clip + ".ogg"))
        p_.add(where, "sound \"" + clip + "\" not found in " + folder);
}

}  // namespace engine
