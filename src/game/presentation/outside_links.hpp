#pragma once
// The maker's four outside addresses, opened from the title and from the
// in-game menu. The addresses are settings; only plain web addresses open.
namespace engine {
class SceneServices;
}

namespace game {

enum class OutsideLink { Web, Privacy, Apps, Social };

/// Opens the address set for `link` in the system browser; logs an error when none is set.
/// Returns whether the browser took the address.
[[nodiscard]] bool openOutsideLink(engine::SceneServices& services, OutsideLink link);

}  // namespace game
