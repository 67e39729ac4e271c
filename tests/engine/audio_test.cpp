/*
 * Checks the two ways sound is started. One-shots are counted through the onAudible callback,
 * where each audible play adds an entry, and music is read from the recording backend after frames
 * have run.
 */
#include <gtest/gtest.h>

#include "test_world.hpp"

using testing_support::TestWorld;
using Kind = engine::RecordingAudio::Event::Kind;

TEST(Audio, OneShotsOverlapMutedSourcesStaySilentMusicFollowsShownState) {
    TestWorld w;
    w.addSounds({"Click", "BGM1"});
    w.writeScene("T", R"({"objects": [
      {"name": "Cues", "sounds": ["Click"]},
      {"name": "Panel", "active": false, "children": [{"name": "Music", "sounds": [{"clip": "BGM1", "music": true}]}]}]})");
    w.start("T");
    std::vector<std::string> heard;
    w.engine().audio().onAudible = [&](const std::string& c) { heard.push_back(c); };
    auto& cue = w.obj("Cues").sounds[0];
    w.engine().audio().playOneShot(cue);
    w.engine().audio().playOneShot(cue);
    // The mute is set on the source itself, so the third play must add nothing to the two already
    // heard.
    cue.mute = true;
    w.engine().audio().playOneShot(cue);
    EXPECT_EQ(heard, (std::vector<std::string>{"Click", "Click"}));

    w.frames(1);
    EXPECT_TRUE(w.audio.musicPlaying().empty()) << "music of a hidden panel is silent";
    // Only the parent is switched; Music has to follow because it is shown through Panel.
    w.obj("Panel").setActive(true);
    w.frames(1);
    EXPECT_EQ(w.audio.musicPlaying(), std::vector<std::string>{"BGM1"});
    w.frames(5);
    EXPECT_EQ(w.audio.musicPlaying().size(), 1U) << "started once, not every frame";
    w.obj("Panel").setActive(false);
    w.frames(1);
    EXPECT_TRUE(w.audio.musicPlaying().empty());
}
