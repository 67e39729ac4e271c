#pragma once
// The game's real scene on null backends, for the controller's tests.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>

#include "engine/store/progress_store.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/register_game.hpp"
#include "test_world.hpp"

struct GameWorld {
    /// A player where no consent form is needed (the user settings file says so).
    GameWorld() : w(WARDROBE_DATA_DIR) {
        game::registerGame(w.registry);
        std::filesystem::create_directories(w.save);
        std::ofstream(w.save / "settings.json") << R"({"consent.mode": "notrequired"})";
    }

    /// Starts the game scene as a player who has seen the opening story.
    game::Closet1Manager& start() {
        engine::ProgressStore(w.save).setFlag("Gotopening");
        w.start("Closet1");
        w.frames(1);
        return manager();
    }
    game::Closet1Manager& manager() { return *w.obj("Controller").behaviour<game::Closet1Manager>(); }
    void call(std::string_view handler) {
        auto& m = manager();
        auto it = m.classInfo().handlers.find(handler);
        if (it == m.classInfo().handlers.end()) throw std::runtime_error("no handler " + std::string(handler));
        it->second(m);
    }
    /// Flags written before the app starts, as a saved game would have them.
    void preset(std::initializer_list<std::string_view> keys) {
        engine::ProgressStore store(w.save);
        for (auto k : keys) store.setFlag(k);
    }
    [[nodiscard]] bool onDisk(std::string_view key) const {
        return engine::ProgressStore::readFlagsOnDisk(w.save / "SaveFile").count(std::string(key)) > 0;
    }
    bool active(const char* name) { return w.obj(name).activeSelf(); }
    /// The item in the bar and selected, as after its pick-up and a tap on its icon.
    void hold(const char* icon) {
        manager().show(icon);
        manager().selectItem(game::item(icon));
    }
    bool shown(const char* name) { return w.obj(name).activeInHierarchy(); }
    std::vector<std::string> listenCues() {
        heard.clear();
        w.engine().audio().onAudible = [this](const std::string& c) { heard.push_back(c); };
        return heard;
    }

    testing_support::TestWorld w;
    std::vector<std::string> heard;
};
