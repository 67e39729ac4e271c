#pragma once
// Named keyframe clips on an object. A track drives one property of the object
// itself or of a descendant; numbers are interpolated linearly, pictures and the
// shown flag step to the last key at or before the clip time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class SceneObject;

enum class ClipProperty { X, Y, Scale, Rotation, Alpha, Tint, Picture, Shown };

struct ClipKey {
    float time = 0;
    float number = 0;  // X, Y (local canvas px), Scale, Rotation (degrees), Alpha
    Color color;       // Tint
    std::string picture;
    bool shown = false;
};

struct ClipTrack {
    std::string target;  // "" for the clip's own object, else a descendant path "child/grandchild"
    ClipProperty property = ClipProperty::Alpha;
    std::vector<ClipKey> keys;  // sorted by time
    SceneObject* resolved = nullptr;  // filled when the scene loads
};

struct Clip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipTrack> tracks;
};

/// The clips of one object and which of them are playing.
class Animator {
public:
    std::vector<Clip> clips;

    /// Starts (or restarts) a clip from its beginning; false if the object has no such clip.
    bool play(std::string_view name);
    void stop(std::string_view name);
    [[nodiscard]] bool isPlaying(std::string_view name) const;
    /// True while a playing clip turns the object itself (its rotation may be 0 at this moment).
    [[nodiscard]] bool turning() const;
    [[nodiscard]] const Clip* find(std::string_view name) const;
    /// Each object a playing clip shows or hides by its end, with the shown flag it leaves (a looping
    /// clip never ends). A save taken mid-clip keeps where the clip leads, not the frame on screen.
    void forEachShownAtEnd(const std::function<void(SceneObject&, bool)>& visit) const;
    /// Applies the last frame of each clip that does not loop and shows or hides objects, where all
    /// of them stand as it leaves them and one not as it starts: a reveal a saved game brings back
    /// looks revealed (its fade and moves are not saved, only what it showed).
    void applyRevealsDone();

    /// Advances the playing clips by dt and applies their values. A clip that
    /// is not looping applies its last frame and then stops playing.
    void advance(float dt);

private:
    struct Playing {
        const Clip* clip;
        float time;
    };
    std::vector<Playing> playing_;
};

/// Applies one clip at a given time. A clip played now shows its first frame
/// in this frame's animation step (while its object is shown).
/// `shown`: whether its tracks that show and hide objects apply too (a look put back from the save
/// leaves them to what the save holds).
void applyClip(const Clip& clip, float time, bool shown = true);

}  // namespace engine
