/*
 * Samples keyframe tracks and plays clips. applyClip() writes each track's value at one clip time
 * into its resolved object, and Animator keeps a time for each playing clip and applies it on
 * every advance(). Playing entries point into the clips vector, so it must not be resized or
 * reordered while one plays. Tracks without an object or keys are skipped before sampling, because
 * the samplers need at least one key.
 */
#include "engine/anim/clip.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"

namespace engine {

namespace {

// With keys at 0, 0.5 and 1, time 0.7 gives the key at 0.5, and so does exactly 0.5. A time before
// the first key gives the first key.
const ClipKey& stepKey(const std::vector<ClipKey>& keys, float time) {
    const ClipKey* last = &keys.front();
    for (const auto& k : keys) {
        if (k.time > time) break;
        last = &k;
    }
    return *last;
}

// Outside the keys the nearest end value holds. Between them, keys of 10 at 0 and 30 at 2 give 15
// at time 0.5, where t is 0.25.
float lerpNumber(const std::vector<ClipKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().number;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Two keys at the same time make a jump: at that very time the earlier one's value is
        // given, just after it the later one's.
        if (time <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.time - a.time;
            const float t = span <= 0 ? 1 : (time - a.time) / span;
            return a.number + (b.number - a.number) * t;
        }
    }
    return keys.back().number;
}

Color lerpColour(const std::vector<ClipKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const auto& a = keys[i - 1].color;
            const auto& b = keys[i].color;
            const float span = keys[i].time - keys[i - 1].time;
            const float t = span <= 0 ? 1 : (time - keys[i - 1].time) / span;
            // Alpha is blended with the same t as the other channels.
            return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
        }
    }
    return keys.back().color;
}

}  // namespace

void applyClip(const Clip& clip, float time, bool shown) {
    for (const auto& track : clip.tracks) {
        SceneObject* o = track.resolved;
        if (!o || track.keys.empty()) continue;
        switch (track.property) {
            case ClipProperty::X: o->rect.x = lerpNumber(track.keys, time); break;
            case ClipProperty::Y: o->rect.y = lerpNumber(track.keys, time); break;
            case ClipProperty::Scale: o->scale = lerpNumber(track.keys, time); break;
            case ClipProperty::Rotation: o->rotation = lerpNumber(track.keys, time); break;
            case ClipProperty::Alpha:
                // Only the alpha is written, so the red, green and blue of the image and the text
                // stay as they are.
                if (o->image) o->image->color.a = lerpNumber(track.keys, time);
                if (o->text) o->text->color.a = lerpNumber(track.keys, time);
                break;
            case ClipProperty::Tint:
                // Replaces the whole colour, alpha included: if the clip also has an Alpha track
                // for this object, the later of the two tracks decides the image's alpha.
                if (o->image) o->image->color = lerpColour(track.keys, time);
                break;
            case ClipProperty::Picture:
                if (o->image) o->image->picture = stepKey(track.keys, time).picture;
                break;
            case ClipProperty::Shown:
                if (shown) o->setActive(stepKey(track.keys, time).shown);
                break;
        }
    }
}

const Clip* Animator::find(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animator::play(std::string_view name) {
    const Clip* clip = find(name);
    if (!clip) return false;
    // Removing the old entry first keeps a clip from being listed twice. The new one goes to the
    // end, so it is applied last and wins where two clips drive the same property.
    std::erase_if(playing_, [clip](const Playing& p) { return p.clip == clip; });
    playing_.push_back({clip, 0});
    return true;
}

void Animator::stop(std::string_view name) {
    // The object keeps the values last applied; nothing is put back.
    std::erase_if(playing_, [name](const Playing& p) { return p.clip->name == name; });
}

bool Animator::isPlaying(std::string_view name) const {
    return std::any_of(playing_.begin(), playing_.end(), [name](const Playing& p) { return p.clip->name == name; });
}

bool Animator::turning() const {
    return std::any_of(playing_.begin(), playing_.end(), [](const Playing& p) {
        // An empty target is the animator's own object; a rotating descendant does not count.
        return std::any_of(p.clip->tracks.begin(), p.clip->tracks.end(),
                           [](const ClipTrack& t) { return t.target.empty() && t.property == ClipProperty::Rotation; });
    });
}

void Animator::forEachShownAtEnd(const std::function<void(SceneObject&, bool)>& visit) const {
    // Visits follow play order, so a caller that overwrites its entry for an object ends with the
    // flag of the clip started last, the one that is also applied last.
    for (const auto& p : playing_) {
        if (p.clip->loop) continue;
        for (const auto& track : p.clip->tracks)
            if (track.property == ClipProperty::Shown && track.resolved && !track.keys.empty())
                visit(*track.resolved, stepKey(track.keys, p.clip->length).shown);
    }
}

void Animator::applyRevealsDone() {
    for (const Clip& clip : clips) {
        if (clip.loop) continue;
        // For a track hidden at 0 and shown at 1, moved is true, and done is true if the object is
        // active now, so the last frame is applied. Without moved, a clip whose flags end as they
        // start would match without having played.
        bool shows = false, done = true, moved = false;
        for (const auto& track : clip.tracks) {
            if (track.property != ClipProperty::Shown || !track.resolved || track.keys.empty()) continue;
            shows = true;
            // Sampled at the clip's length, so a key beyond it does not count.
            const bool atEnd = stepKey(track.keys, clip.length).shown;
            done = done && track.resolved->activeSelf() == atEnd;
            moved = moved || track.keys.front().shown != atEnd;
        }
        if (shows && done && moved) applyClip(clip, clip.length);
    }
}

void Animator::advance(float dt) {
    constexpr float kTolerance = 1e-5F;  // float frame sums fall a hair short of whole lengths
    for (auto& p : playing_) {
        const float length = p.clip->length;
        // Applied before dt is added, so a clip just played shows its time 0. A looping clip of
        // length 2 at time 5 is sampled at 1. A looping clip of length 0 takes the other branch,
        // as fmod by zero gives no number.
        applyClip(*p.clip, p.clip->loop && length > 0 ? std::fmod(p.time, length) : std::min(p.time, length));
        p.time += dt;
        // At time 0.75 with dt 0.25 and length 1, this call applies 0.75 and then the last frame,
        // as the entry is removed below.
        if (!p.clip->loop && p.time + kTolerance >= length) applyClip(*p.clip, length);
    }
    // The same test as in the loop, and the two must agree, or a clip could be removed without its
    // last frame. Erasing waits until the loop is over because it would invalidate the loop's
    // iterators.
    std::erase_if(playing_, [&](const Playing& p) { return !p.clip->loop && p.time + kTolerance >= p.clip->length; });
}

}  // namespace engine
