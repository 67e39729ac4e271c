#include <SDL.h>  // on a phone this makes main the SDL_main that SDL's activity calls

#include "app_main.hpp"
#include "game/register_game.hpp"

int main(int argc, char** argv) {
    return runApp(argc, argv, {"wardrobe", WARDROBE_VERSION, game::kFirstScene, game::registerGame});
}
