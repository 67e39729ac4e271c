// The host's start: what it leaves out of SDL's start is put back for whatever
// the game opens later, and a face that cannot be had lets SDL go again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "engine/app/sdl_host.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/game_font.hpp"

namespace fs = std::filesystem;

TEST(SdlHost, StartsWithTheEnvironmentPutBackAndLetsSdlGoWithoutItsFaces) {
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("wardrobe-host-" + std::to_string(rd()));
    fs::create_directories(root / "run");  // a runtime folder with no session bus in it
    const auto files = std::make_shared<engine::FolderFiles>(root);
    ::setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    std::string why;
    const auto installed = engine::findFonts(why);
    ASSERT_TRUE(installed) << why;
    {
        engine::SdlHost host(true, files, [&] { return engine::readFonts(*installed); });
        ASSERT_NE(std::getenv("XCOMPOSEFILE"), nullptr);
        EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/home/player/.XCompose") << "the player's own, as it was";
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no bus address made up for later";
    }
    try {
        engine::SdlHost host(true, files, []() -> engine::GameFonts { throw std::runtime_error("no face"); });
        ADD_FAILURE() << "a host without its faces";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no face");
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0U) << "SDL let go when the faces cannot be had";
    ::unsetenv("XCOMPOSEFILE");
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    fs::remove_all(root, ec);
}
