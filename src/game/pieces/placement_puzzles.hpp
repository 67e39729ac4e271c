#pragma once
// The two drag-and-drop placement puzzles: the perfume bottles in their
// cabinet and the switches of the electric panel. Each puzzle's state is
// class-wide (shared by all its pieces and sensors, living as long as the app;
// registered as class-wide state, so each launch starts it afresh).
#include <array>
#include <string_view>

namespace game {

struct SensorSpec {
    std::string_view className;
    std::string_view tag;      // the tag of the position area it belongs on
    std::string_view logName;  // "Bird" logs "Bird true" / "Bird false"
};

struct PerfumePuzzle {
    static constexpr std::string_view pieceClass = "Draggable";
    static constexpr std::string_view completion = "Perfallset";
    static constexpr std::array<SensorSpec, 6> sensors = {{{"Birdcont", "Birdposi", "Bird"},
                                                           {"Daisycont", "Daisyposi", "Daisy"},
                                                           {"Martinicont", "Martiniposi", "Martini"},
                                                           {"Palmcont", "Palmposi", "Palm"},
                                                           {"Rosecont", "Roseposi", "Rose"},
                                                           {"Starcont", "Starposi", "Star"}}};
    static inline bool isDragging = false;
    static inline std::array<bool, 6> inPosition{};
};

struct SwitchPuzzle {
    static constexpr std::string_view pieceClass = "Draggable2";
    static constexpr std::string_view completion = "Eleallset";
    // The numbers do not match: switch 1 belongs on ELEC3, and so on.
    static constexpr std::array<SensorSpec, 4> sensors = {{{"Swt1Cont", "ELEC3", "SW1"},
                                                           {"Swt2Cont", "ELEC2", "SW2"},
                                                           {"Swt3Cont", "ELEC4", "SW3"},
                                                           {"Swt4Cont", "ELEC1", "SW4"}}};
    static inline bool isDragging = false;
    static inline std::array<bool, 4> inPosition{};
};

}  // namespace game
