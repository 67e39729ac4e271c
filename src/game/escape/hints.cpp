#include "game/escape/hints.hpp"

#include <string>

#include "game/escape/closet1_manager.hpp"

namespace game {

namespace {

constexpr int kPages = 16;
constexpr int kSecretPages = 5;

// "hint1".. "hintN": the pages, numbered from 1.
std::vector<ObjectId> numbered(const std::string& prefix, int count) {
    std::vector<ObjectId> out;
    for (int n = 1; n <= count; ++n) out.emplace_back(prefix + std::to_string(n));
    return out;
}
const std::vector<ObjectId> kPageObjects = numbered("hint", kPages);
const std::vector<ObjectId> kSecretPageObjects = numbered("sechint", kSecretPages);
const std::vector<ObjectId> kCovers = numbered("cv", kPages);
const ObjectId hintPanel{"hintPanel"};

// A page handler shows its page and hides only its two neighbours, so the
// pages are made for next and previous buttons.
void turnTo(Closet1Manager& m, int n, const std::vector<ObjectId>& pages) {
    const auto at = [&pages](int k) { return pages[static_cast<size_t>(k - 1)]; };
    if (n > 1) m.hide(at(n - 1));
    m.show(at(n));
    if (n < static_cast<int>(pages.size())) m.hide(at(n + 1));
}

}  // namespace

void describeHints(engine::ClassBuilder<Closet1Manager>& c) {
    c.handler("PushhintBtn", [](Closet1Manager& m) { m.show(hintPanel); });
    c.handler("Pushhintclose", [](Closet1Manager& m) { m.hide(hintPanel); });
    for (int n = 1; n <= kPages; ++n) {
        c.handler("Pushtohint" + std::to_string(n), [n](Closet1Manager& m) { turnTo(m, n, kPageObjects); });
        c.handler("PushCv" + std::to_string(n), [n](Closet1Manager& m) { m.hide(kCovers[static_cast<size_t>(n - 1)]); });
    }
    for (int n = 1; n <= kSecretPages; ++n) {
        // The second secret page's handler is spelled without the e.
        const std::string handler = n == 2 ? "Pushtoschint2" : "Pushtosechint" + std::to_string(n);
        c.handler(handler, [n](Closet1Manager& m) { turnTo(m, n, kSecretPageObjects); });
    }
}

}  // namespace game
