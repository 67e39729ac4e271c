// The soft-lock search from saves the harnesses collect: those a kill leaves
// and every distinct one a play-through writes. From each distinct state the
// saves load to, the search visits what a player can reach and counts the
// states from which the thank-you message can no longer be reached.
//   soft_lock_saves LIMIT FLAG LABEL=FOLDER...   every file in each folder is a save
// The search knows the moves of the finale, from the colouring on: saves
// without FLAG (the step that begins it) are counted, not searched. A search
// that ends below LIMIT states is complete; one cut at LIMIT still counts every
// dead end it met (nothing left to do, no thank-you).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"
#include "soft_lock_search.hpp"

namespace {

namespace fs = std::filesystem;

struct Searcher : soft_lock::SoftLockSearch {
    std::string signature() {
        const auto s = capture();
        std::string out = key(s);
        out += ':';
        for (bool a : s.actives) out += a ? '1' : '0';
        return out;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LIMIT FLAG LABEL=FOLDER...\n", argv[0]);
        return 2;
    }
    const size_t limit = std::strtoul(argv[1], nullptr, 10);
    const std::string from = argv[2];
    const int quiet = engine::Log::addSink([](engine::LogLevel, const std::string&) {});
    (void)quiet;
    const auto began = std::chrono::steady_clock::now();

    Searcher search;
    std::set<std::string> seenStates;
    std::set<std::string> stuckStates;  // by the search's own state key, over every search
    std::string counts;
    size_t files = 0, distinct = 0, complete = 0, cut = 0, before = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        const std::string label = eq == std::string::npos ? arg : arg.substr(0, eq);
        const fs::path folder = eq == std::string::npos ? fs::path(arg) : fs::path(arg.substr(eq + 1));
        std::vector<fs::path> saves;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.is_regular_file()) saves.push_back(e.path());
        std::sort(saves.begin(), saves.end());
        counts += (counts.empty() ? "" : ", ") + std::to_string(saves.size()) + " " + label;
        for (const auto& file : saves) {
            ++files;
            if (!engine::ProgressStore::readFlagsOnDisk(file).count(from)) {
                ++before;
                continue;
            }
            search.load(file);
            if (!seenStates.insert(search.signature()).second) continue;
            ++distinct;
            search.explore(limit);
            const bool finished = search.nodes.size() < limit;
            std::vector<std::string> bad;
            if (finished) {
                ++complete;
                bad = search.stuck();
            } else {
                ++cut;
                for (const auto& [k, n] : search.nodes)
                    if (n.expanded && n.next.empty() && !n.goal) bad.push_back(k);
            }
            if (std::getenv("SOFT_LOCK_VERBOSE"))
                std::printf("%s: %zu flags, %zu states, %zu stuck, thank-you %s\n", file.filename().c_str(),
                            search.rootFlags.size(), search.nodes.size(), bad.size(),
                            std::any_of(search.nodes.begin(), search.nodes.end(), [](const auto& n) { return n.second.goal; }) ? "reached" : "not reached");
            for (const auto& k : bad) {
                if (stuckStates.insert(k).second && stuckStates.size() <= 3)
                    std::printf("soft-lock: from %s: no way to the thank-you %s, reached by:%s\n", file.filename().c_str(),
                                search.describe(k).c_str(), search.way(k).c_str());
            }
        }
    }
    const long seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
    std::printf("soft-lock search: %zu saves (%s), %zu of them before %s; from the rest %zu distinct states searched "
                "(%zu to the end, %zu up to %zu states), %ld s: states that cannot reach the end: %zu (goal 0)\n",
                files, counts.c_str(), before, from.c_str(), distinct, complete, cut, limit, seconds, stuckStates.size());
    return stuckStates.empty() ? 0 : 1;
}
