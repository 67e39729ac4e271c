#pragma once
// The plain data parts an object may carry. Each is optional on an object;
// behaviours read and change them, the frame phases act on them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Behaviour;

/// A picture (SVG or PNG under the data folder) or, without one, a flat fill.
struct Image {
    std::string picture;  // data-relative path; empty draws a flat rectangle in `color`
    Color color;          // tint and alpha
    bool blocksPointer = true;
};

enum class TextAlign { Left, Centre, Right };

struct Text {
    std::string text;  // UTF-8
    float size = 48;   // pixel height on the reference canvas
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Centre;
};

/// One listener of a control: a handler bound by name to a behaviour instance.
struct Listener {
    std::string binding;  // "Class.Handler" as written in the scene
    std::function<void()> call;
};

struct Button {
    bool interactable = true;
    std::vector<Listener> onClick;
    /// Listeners added from code (e.g. a behaviour listening to its own button).
    std::vector<std::pair<int, std::function<void()>>> codeListeners;
    int nextCodeListener = 1;

    int addListener(std::function<void()> fn) {
        codeListeners.emplace_back(nextCodeListener, std::move(fn));
        return nextCodeListener++;
    }
    void removeListener(int id) {
        std::erase_if(codeListeners, [id](const auto& l) { return l.first == id; });
    }
};

struct Toggle {
    bool isOn = false;
    bool interactable = true;
    std::string group;  // toggles of one group: turning one on turns the others off
    std::vector<Listener> onChange;
};

struct Slider {
    float min = 0;
    float max = 1;
    float value = 0;
    bool interactable = false;
    Color fill{0.3F, 0.7F, 0.4F, 1};
    Color back{0.2F, 0.2F, 0.2F, 1};
};

enum class ColliderShape { Box, Circle };

/// A 2D area in canvas pixels, relative to the object's rect centre.
struct Collider {
    ColliderShape shape = ColliderShape::Box;
    Vec2 offset;
    Vec2 size;     // box: width and height; 0 means the object's rect
    float radius = 0;  // circle: 0 means half the smaller side of the rect
    bool trigger = false;
};

/// A 2D body: velocity in world units per second, moved by the physics step.
struct Body {
    Vec2 velocity;
    std::optional<Vec2> pendingMove;  // world position to move to at the next step
};

/// A polyline in world coordinates, drawn on top of its object.
struct LineRenderer {
    std::vector<Vec3> points;
    float width = 8;  // canvas pixels
    Color color{1, 0, 0, 1};
};

/// A sound source: a clip played once on request, or music while shown.
struct SoundSource {
    std::string clip;  // name of a sound under data/sounds (without extension)
    float volume = 1;
    bool music = false;  // plays, looping, while its object is shown in the hierarchy
    bool mute = false;
    int musicHandle = 0;  // backend handle while playing
};

}  // namespace engine
