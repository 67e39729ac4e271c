/*
 * Gives each progress key one spelling, shared by the code that stores it and the code that tests
 * it. The constants are views over string literals, so they stay valid for the whole run and can
 * be passed to Progress as they are. The two arrays at the end divide them without overlap: the
 * first 67 declarations make up kStartupLog, the other eight kNotLogged. A new flag therefore
 * needs a constant, a place in one of the arrays and a larger size for that array.
 */
#pragma once
// Every progress flag of the game. A flag exists once its step has happened; it is
// only ever written true and goes away only with the whole save file.
#include <array>
#include <string_view>

namespace game::flags {
// Stands for a saved game on the title: while it exists Continue is shown, New game asks first,
// and StartButton deletes the save file before it loads the game scene.
inline constexpr std::string_view Gotgamestart = "Gotgamestart";
inline constexpr std::string_view Gotmatch = "Gotmatch";
inline constexpr std::string_view Gotsocklock = "Gotsocklock";
inline constexpr std::string_view Gotsteamer = "Gotsteamer";
inline constexpr std::string_view Gotsetmatch = "Gotsetmatch";
inline constexpr std::string_view Gotwater = "Gotwater";
inline constexpr std::string_view Gotsetwater = "Gotsetwater";
inline constexpr std::string_view Gotpinkdress = "Gotpinkdress";
inline constexpr std::string_view Gotpurpdress = "Gotpurpdress";
// A key of its own: nothing in this header derives it from the two dress flags above, so storing
// those does not make this one exist.
inline constexpr std::string_view Gotbothdress = "Gotbothdress";
inline constexpr std::string_view Gotperflock = "Gotperflock";
inline constexpr std::string_view Gotsetperf = "Gotsetperf";
inline constexpr std::string_view Gotcrab = "Gotcrab";
inline constexpr std::string_view Gotelelock = "Gotelelock";
inline constexpr std::string_view Gotcat = "Gotcat";
inline constexpr std::string_view Gotdriver = "Gotdriver";
inline constexpr std::string_view Gotnail1 = "Gotnail1";
inline constexpr std::string_view Gotnail2 = "Gotnail2";
inline constexpr std::string_view Gotnail3 = "Gotnail3";
inline constexpr std::string_view Gotnail4 = "Gotnail4";
// Like Gotbothdress, a separate entry beside the four numbered ones, not a value computed from
// them here.
inline constexpr std::string_view Gotallnails = "Gotallnails";
inline constexpr std::string_view Gotseepalms = "Gotseepalms";
inline constexpr std::string_view Gotpalmlock = "Gotpalmlock";
inline constexpr std::string_view Gottap = "Gottap";
inline constexpr std::string_view Gotsettap = "Gotsettap";
inline constexpr std::string_view Gotcoin = "Gotcoin";
inline constexpr std::string_view Gotstar = "Gotstar";
inline constexpr std::string_view Gotsetstar = "Gotsetstar";
inline constexpr std::string_view Gotpic1 = "Gotpic1";
inline constexpr std::string_view Gotsuitlock = "Gotsuitlock";
// Differs from Gotpic1 by three letters and has the same type, so the compiler accepts either
// where the other is meant. The same holds for the other Got and Gotset pairs.
inline constexpr std::string_view Gotsetpic1 = "Gotsetpic1";
inline constexpr std::string_view Gotcamera = "Gotcamera";
inline constexpr std::string_view Gotsetcamera = "Gotsetcamera";
inline constexpr std::string_view Gotpic2 = "Gotpic2";
inline constexpr std::string_view Gotsetpic2 = "Gotsetpic2";
inline constexpr std::string_view Gotinnlock = "Gotinnlock";
inline constexpr std::string_view Gotnecklace = "Gotnecklace";
inline constexpr std::string_view Gotneckgem = "Gotneckgem";
inline constexpr std::string_view Gotnecklock = "Gotnecklock";
inline constexpr std::string_view Gotlit = "Gotlit";
inline constexpr std::string_view Gotgem = "Gotgem";
inline constexpr std::string_view Gotbino = "Gotbino";
inline constexpr std::string_view Gotseeicecream = "Gotseeicecream";
inline constexpr std::string_view Gotseebench = "Gotseebench";
inline constexpr std::string_view Gotcralock = "Gotcralock";
inline constexpr std::string_view Gotpinkcard = "Gotpinkcard";
inline constexpr std::string_view Gotcrayon = "Gotcrayon";
inline constexpr std::string_view Gotmessage = "Gotmessage";
inline constexpr std::string_view Gotsetcrayons = "Gotsetcrayons";
inline constexpr std::string_view Gotglovekey = "Gotglovekey";
inline constexpr std::string_view Gotsetglovekey = "Gotsetglovekey";
inline constexpr std::string_view Gotglove = "Gotglove";
inline constexpr std::string_view Gotsetglove = "Gotsetglove";
inline constexpr std::string_view Gotpinlock = "Gotpinlock";
inline constexpr std::string_view Gotballpin = "Gotballpin";
inline constexpr std::string_view Gotlastkey = "Gotlastkey";
inline constexpr std::string_view Gotlastdoor = "Gotlastdoor";
// Read outside the game scene as well: the title's start shows metalmes while this flag exists.
inline constexpr std::string_view Gotspikey = "Gotspikey";
// The numbering has gaps: there is a Gotcoin and a Gotcoin3 but no Gotcoin2, so the names cannot
// be built by counting.
inline constexpr std::string_view Gotcoin3 = "Gotcoin3";
inline constexpr std::string_view Gotsetcoin3 = "Gotsetcoin3";
inline constexpr std::string_view Gotlastphoto = "Gotlastphoto";
inline constexpr std::string_view Gotsetpic3 = "Gotsetpic3";
inline constexpr std::string_view Gotice1 = "Gotice1";
inline constexpr std::string_view Gotice2 = "Gotice2";
inline constexpr std::string_view Gotice3 = "Gotice3";
inline constexpr std::string_view Gotst = "Gotst";
// Last of the logged flags. Declarations and kStartupLog run in the same order, with Gotgamestart
// at index 0 and this one at index 66.
inline constexpr std::string_view Gotsg = "Gotsg";
// From here on the flags belong to kNotLogged. The array sizes are written out: one entry too many
// fails to compile, but a size one too large compiles and leaves an empty view at the end.
inline constexpr std::string_view Gotcock = "Gotcock";
inline constexpr std::string_view Gotinnbro = "Gotinnbro";
// Stored by OpenBtn two seconds after the second tap; deleting the save file removes it, and the
// opening story is then told again.
inline constexpr std::string_view Gotopening = "Gotopening";
inline constexpr std::string_view Gotsetallcrayons = "Gotsetallcrayons";
inline constexpr std::string_view Gotsetball = "Gotsetball";
inline constexpr std::string_view Gotsetcrab = "Gotsetcrab";
inline constexpr std::string_view Gotsh = "Gotsh";
inline constexpr std::string_view Gotwaterlock = "Gotwaterlock";

/// The flags the game scene logs at every start, in this order.
inline constexpr std::array<std::string_view, 67> kStartupLog = {
    Gotgamestart, Gotmatch, Gotsocklock, Gotsteamer, Gotsetmatch,
    Gotwater, Gotsetwater, Gotpinkdress, Gotpurpdress, Gotbothdress,
    Gotperflock, Gotsetperf, Gotcrab, Gotelelock, Gotcat,
    Gotdriver, Gotnail1, Gotnail2, Gotnail3, Gotnail4,
    Gotallnails, Gotseepalms, Gotpalmlock, Gottap, Gotsettap,
    Gotcoin, Gotstar, Gotsetstar, Gotpic1, Gotsuitlock,
    Gotsetpic1, Gotcamera, Gotsetcamera, Gotpic2, Gotsetpic2,
    Gotinnlock, Gotnecklace, Gotneckgem, Gotnecklock, Gotlit,
    Gotgem, Gotbino, Gotseeicecream, Gotseebench, Gotcralock,
    Gotpinkcard, Gotcrayon, Gotmessage, Gotsetcrayons, Gotglovekey,
    Gotsetglovekey, Gotglove, Gotsetglove, Gotpinlock, Gotballpin,
    Gotlastkey, Gotlastdoor, Gotspikey, Gotcoin3, Gotsetcoin3,
    Gotlastphoto, Gotsetpic3, Gotice1, Gotice2, Gotice3,
    Gotst, Gotsg,
};

/// Flags that are set (or read) but not in the start-up log.
inline constexpr std::array<std::string_view, 8> kNotLogged = {
    Gotcock, Gotinnbro, Gotopening, Gotsetallcrayons, Gotsetball, Gotsetcrab, Gotsh, Gotwaterlock};

}  // namespace game::flags
