// Sound asked for before the device is open (the first frame is not shown yet)
// waits for it: music starts when it opens, unless stopped meanwhile, and a
// pause asked for meanwhile holds.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/files/game_files.hpp"

namespace fs = std::filesystem;

namespace {

// A tenth of a second of a quiet square wave, 16-bit mono.
void writeTone(const fs::path& file) {
    const std::uint32_t rate = 44100, samples = rate / 10, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

}  // namespace

TEST(SdlMixerAudio, WhatIsAskedForBeforeTheDeviceOpensStartsWhenItOpens) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As in the app, SDL runs before the sound does (the mixer takes a pause at tick 0 for none).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Delay(2);
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("wardrobe-sound-" + std::to_string(rd()));
    fs::create_directories(root / "sounds");
    writeTone(root / "sounds/Tone.wav");
    {
        engine::SdlMixerAudio audio(std::make_shared<engine::FolderFiles>(root));
        const int kept = audio.startMusic("Tone", 0.5F);
        const int stopped = audio.startMusic("Tone", 0.5F);
        audio.stopMusic(stopped);
        audio.pauseAll();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U) << "the device waits for open()";
        audio.open();
        ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0U);
        EXPECT_EQ(Mix_Playing(-1), 1) << "only the music not stopped meanwhile";
        EXPECT_EQ(Mix_Paused(-1), 1) << "the pause asked for meanwhile holds";
        audio.resumeAll();
        EXPECT_EQ(Mix_Paused(-1), 0);
        audio.stopMusic(kept);
        EXPECT_EQ(Mix_Playing(-1), 0);
        audio.open();  // once only: nothing starts again
        EXPECT_EQ(Mix_Playing(-1), 0);
        EXPECT_NE(audio.startMusic("Tone", 1.0F), kept) << "once open, music starts at once with a new handle";
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U) << "the device is let go";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The built game's sounds are Ogg Vorbis: the mixer takes every one of them.
TEST(SdlMixerAudio, PlaysEverySoundTheBuildMakes) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const fs::path data = WARDROBE_DATA_DIR;
    std::vector<std::string> clips;
    for (const auto& e : fs::directory_iterator(data / "sounds")) {
        EXPECT_EQ(e.path().extension(), ".ogg") << e.path();
        clips.push_back(e.path().stem().string());
    }
    ASSERT_FALSE(clips.empty());
    {
        engine::SdlMixerAudio audio(std::make_shared<engine::FolderFiles>(data));
        audio.open();
        ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0U);
        int playing = 0;
        for (const std::string& clip : clips) {
            audio.startMusic(clip, 0.1F);  // loops, so it is still playing when counted
            EXPECT_EQ(Mix_Playing(-1), ++playing) << clip;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Decoded ahead, a clip plays without being read again: here its file is gone by then.
TEST(SdlMixerAudio, ClipsDecodedAheadOnePerCallOnceTheDeviceIsOpen) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("wardrobe-sound-" + std::to_string(rd()));
    fs::create_directories(root / "sounds");
    writeTone(root / "sounds/Tone.wav");
    writeTone(root / "sounds/Other.wav");
    {
        engine::SdlMixerAudio audio(std::make_shared<engine::FolderFiles>(root));
        audio.prepareAhead({"Tone", "Other"});
        EXPECT_FALSE(audio.prepareOne()) << "nothing is decoded before the device opens";
        audio.open();
        ASSERT_TRUE(audio.prepareOne());
        fs::remove(root / "sounds/Tone.wav");
        fs::remove(root / "sounds/Other.wav");
        audio.startMusic("Tone", 0.5F);
        EXPECT_EQ(Mix_Playing(-1), 1) << "the first was decoded ahead";
        audio.startMusic("Other", 0.5F);
        EXPECT_EQ(Mix_Playing(-1), 1) << "the second was not: one per call";
        EXPECT_FALSE(audio.prepareOne()) << "it was tried when it played; none is left";
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    std::error_code ec;
    fs::remove_all(root, ec);
}
