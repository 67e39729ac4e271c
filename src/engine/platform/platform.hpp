#pragma once
// Services of the device the game runs on. Each has a desktop implementation
// and a scripted one for tests and scenarios.
#include <string>
#include <vector>

#include "engine/core/languages.hpp"

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalNetwork };

class Platform {
public:
    virtual ~Platform() = default;
    /// Two-letter language code of the device (core/languages.hpp matches it); "" if unknown.
    [[nodiscard]] virtual std::string systemLanguage() const = 0;
    [[nodiscard]] virtual Reachability reachability() const = 0;
    /// Opens an http or https address in the system browser. Anything else is
    /// refused and logged; returns whether the address was handed on.
    virtual bool openUrl(const std::string& url) = 0;
};

/// Checks that an address is a plain http(s) URL with no spaces or control characters.
[[nodiscard]] bool isSafeWebAddress(const std::string& url);

/// Scripted device: language, network and whether a browser opens set by tests, opened addresses recorded.
class ScriptedPlatform final : public Platform {
public:
    std::string language{fallbackLanguage().device};
    Reachability network = Reachability::ViaLocalNetwork;
    bool browserOpens = true;  // false: every safe address is refused, as a device without a browser does
    std::vector<std::string> opened;

    [[nodiscard]] std::string systemLanguage() const override { return language; }
    [[nodiscard]] Reachability reachability() const override { return network; }
    bool openUrl(const std::string& url) override;
};

}  // namespace engine
