/*
 * Keeps scene music in step with the backend through each source's musicHandle, where zero means
 * not playing, so repeated syncs neither restart nor stack a track.
 */
#include "engine/audio/audio.hpp"

#include "engine/scene/scene.hpp"

namespace engine {

void AudioService::playOneShot(const SoundSource& source) {
    // Only one-shots heed mute; syncMusic never reads it.
    if (source.mute) return;
    backend_.playOneShot(source.clip, source.volume);
    if (onAudible) onAudible(source.clip);
}

void AudioService::syncMusic(Scene& scene) {
    for (SceneObject* o : scene.allObjects()) {
        if (o->sounds.empty()) continue;
        const bool shown = o->activeInHierarchy();
        for (auto& s : o->sounds) {
            if (!s.music) continue;
            // Volume is passed only here, so later changes don't reach a running track.
            if (shown && s.musicHandle == 0) s.musicHandle = backend_.startMusic(s.clip, s.volume);
            if (!shown && s.musicHandle != 0) {
                backend_.stopMusic(s.musicHandle);
                s.musicHandle = 0;
            }
        }
    }
}

void AudioService::stopAll(Scene& scene) {
    for (SceneObject* o : scene.allObjects())
        for (auto& s : o->sounds)
            if (s.musicHandle != 0) {
                backend_.stopMusic(s.musicHandle);
                // Zeroed so that a later syncMusic can start the track again.
                s.musicHandle = 0;
            }
}

}  // namespace engine
