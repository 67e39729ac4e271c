#pragma once
// The in-game menu's link buttons: each opens one of the maker's addresses,
// which are settings, in the system browser; and the choice of language.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class MenuManager : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<MenuManager>& c);

    void PushwebBtn() { open("link.web"); }
    void PushprivacyBtn() { open("link.privacy"); }
    void Pushmore() { open("link.apps"); }
    void PushIG() { open("link.social"); }
    /// The player's choice of language, kept over the device's; the scene reloads in it.
    void PushlangJa();
    void PushlangEn();

private:
    void open(const char* setting);
};

}  // namespace game
