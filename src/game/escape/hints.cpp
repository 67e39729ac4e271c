#include "game/escape/hints.hpp"

#include <string>

#include "game/escape/closet1_manager.hpp"

namespace game {

namespace {

constexpr int kPages = 16;
constexpr int kSecretPages = 5;

std::string page(int n) { return "hint" + std::to_string(n); }
std::string secretPage(int n) { return "sechint" + std::to_string(n); }

// A page handler shows its page and hides only its two neighbours, so the
// pages are made for next and previous buttons.
void turnTo(Closet1Manager& m, int n, int count, std::string (*name)(int)) {
    if (n > 1) m.hide(name(n - 1));
    m.show(name(n));
    if (n < count) m.hide(name(n + 1));
}

}  // namespace

std::vector<std::string_view> hintObjectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{"hintPanel", "hinttop", "secretpanel", "hintp1", "hintp2"};
        for (int n = 1; n <= kPages; ++n) {
            out.push_back(page(n));
            out.push_back("cv" + std::to_string(n));
        }
        for (int n = 1; n <= kSecretPages; ++n) out.push_back(secretPage(n));
        return out;
    }();
    return {names.begin(), names.end()};
}

void describeHints(engine::ClassBuilder<Closet1Manager>& c) {
    c.handler("PushhintBtn", [](Closet1Manager& m) { m.show("hintPanel"); });
    c.handler("Pushhintclose", [](Closet1Manager& m) { m.hide("hintPanel"); });
    for (int n = 1; n <= kPages; ++n) {
        c.handler("Pushtohint" + std::to_string(n), [n](Closet1Manager& m) { turnTo(m, n, kPages, page); });
        c.handler("PushCv" + std::to_string(n), [n](Closet1Manager& m) { m.hide("cv" + std::to_string(n)); });
    }
    for (int n = 1; n <= kSecretPages; ++n) {
        // The second secret page's handler is spelled without the e.
        const std::string handler = n == 2 ? "Pushtoschint2" : "Pushtosechint" + std::to_string(n);
        c.handler(handler, [n](Closet1Manager& m) { turnTo(m, n, kSecretPages, secretPage); });
    }
}

}  // namespace game
