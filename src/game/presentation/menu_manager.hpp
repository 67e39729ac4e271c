#pragma once
// The in-game menu: back to the title, the four link buttons that open the
// maker's addresses (settings) in the system browser, and the choice of language.
#include <array>

#include "engine/core/languages.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class BannerAds;
class LinkNotice;

class MenuManager : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<MenuManager>& c);
    /// Marks the language in use; a switch loads the scene again, so this runs again too.
    void start() override;

    /// Asks for the title, then saves the snapshot: the switch waits for the
    /// end of the frame, so the snapshot still sees the game as it was left.
    void PushbackBtn();
    void PushwebBtn();
    void PushprivacyBtn();
    void Pushmore();
    void PushIG();
    // Pushlang<Code> per language (core/languages.hpp): the player's choice, kept over the
    // device's; the scene reloads in it.

private:
    /// Takes the banner off the screen: it would outlive the game scene otherwise.
    void destroyBanner();

    BannerAds* bannerAds_ = nullptr;  // the scene's banner placement
    LinkNotice* links_ = nullptr;     // opens the links, and says so when they cannot be
    // On the language buttons, by row of the language table: shown on the one in use.
    std::array<engine::SceneObject*, engine::kLanguages.size()> marks_{};
};

}  // namespace game
