#pragma once
// What a scene and its behaviours may ask of the engine that runs them, and no
// more: progress, sound, time, input, the device, the language, advertising and
// consent, and the next scene. The engine implements it; the scene layer knows
// only this.
#include <string>
#include <string_view>

#include "engine/ads/ad_client.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/data_files.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

class ProgressStore;
class SceneObject;

class SceneServices {
public:
    // Progress: the save file's flags, and the snapshot of which marked objects are shown.
    [[nodiscard]] virtual ProgressStore& progress() noexcept = 0;
    /// Saves which marked objects are shown; does nothing for scenes without marked objects.
    virtual void saveSnapshot() = 0;
    /// Sets a progress flag with the snapshot of the scene as it is now, in one durable write.
    virtual void setFlagWithSnapshot(std::string_view key) = 0;

    [[nodiscard]] virtual AudioService& audio() noexcept = 0;
    [[nodiscard]] virtual const Clock& clock() const noexcept = 0;
    [[nodiscard]] virtual const Input& input() const noexcept = 0;
    /// The control clicked last (pressed and released over it), if any.
    [[nodiscard]] virtual SceneObject* lastClicked() const noexcept = 0;

    [[nodiscard]] virtual Platform& platform() noexcept = 0;
    [[nodiscard]] virtual const Settings& settings() const noexcept = 0;
    /// The code (core/languages.hpp) of the language of texts and pictures for this run.
    [[nodiscard]] virtual const std::string& language() const noexcept = 0;
    /// The player's language choice: kept in the user's settings over the device's
    /// language, and the current scene loads again in it after this frame, with every
    /// object shown or hidden and every toggle on or off as the player left them.
    virtual void chooseLanguage(const std::string& language) = 0;

    [[nodiscard]] virtual AdClient& ads() noexcept = 0;
    [[nodiscard]] virtual ConsentClient& consent() noexcept = 0;

    /// Asks for a scene; the switch happens after the current frame.
    virtual void loadScene(std::string name) = 0;

protected:
    ~SceneServices() = default;
};

}  // namespace engine
