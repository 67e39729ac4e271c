// Every scene file of the game loads in every language: each reference,
// handler, picture and text key resolves. The app itself loads only the
// scene it starts, so a scene or a language it did not start is caught here.
#include <gtest/gtest.h>

#include "game_world.hpp"

TEST(SceneFiles, EverySceneLoadsInEveryLanguage) {
    GameWorld game;
    auto& e = game.w.start("Closet1");
    const auto problems = e.validateScenes();
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):" << all;
}
