// The soft-lock search from saves the harnesses collect: those a kill leaves
// and every distinct one a play-through writes. Every save is searched: from
// the state it loads to, the search visits what a player can reach, into one
// graph shared by all saves (a state met from an earlier save is not searched
// again), and counts the states from which the thank-you message can no longer
// be reached.
//   soft_lock_saves BUDGET [--from FLAG] LABEL=FOLDER...   every file in each folder is a save
// With --from, saves without FLAG are counted, not searched.
// A save searches at most BUDGET states that no save before it searched; what
// is left beyond counts as able to finish, and every dead end met still counts.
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BUDGET LABEL=FOLDER...\n", argv[0]);
        return 2;
    }
    const size_t budget = std::strtoul(argv[1], nullptr, 10);
    int first = 2;
    std::string from;
    if (argc > 4 && std::string(argv[2]) == "--from") {
        from = argv[3];
        first = 4;
    }
    const int quiet = engine::Log::addSink([](engine::LogLevel, const std::string&) {});
    (void)quiet;
    const auto began = std::chrono::steady_clock::now();
    const bool verbose = std::getenv("SOFT_LOCK_VERBOSE") != nullptr;
    if (verbose) std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a line as each save is done

    Searcher search;
    std::set<std::string> seenStates;
        std::string counts;
    size_t files = 0, distinct = 0, cut = 0, before = 0;
    for (int i = first; i < argc; ++i) {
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
            if (!from.empty() && !engine::ProgressStore::readFlagsOnDisk(file).count(from)) {
                ++before;
                continue;
            }
            search.load(file);
            if (!seenStates.insert(search.signature()).second) continue;
            ++distinct;
            const size_t searched = search.exploreMore(budget);
            if (searched >= budget) ++cut;
            if (verbose)
                std::printf("%s: %zu flags, %zu states searched from it, %zu in all\n", file.filename().c_str(),
                            search.rootFlags.size(), searched, search.nodes.size());
        }
    }
    size_t searchedAll = 0;
    for (const auto& [k, n] : search.nodes) searchedAll += n.expanded ? 1 : 0;
    const auto stuckStates = search.stuck();
    const size_t stuck = stuckStates.size();
    for (size_t i = 0; i < stuck && i < 3; ++i)
        std::printf("soft-lock: no way to the thank-you %s, reached by:%s\n", search.describe(stuckStates[i]).c_str(),
                    search.way(stuckStates[i]).c_str());
    const long seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
    if (!from.empty()) std::printf("soft-lock search: %zu saves before %s counted, not searched\n", before, from.c_str());
    std::printf("soft-lock search: %zu saves (%s), searched from the %zu distinct states they load to: "
                "%zu states searched (%zu saves up to %zu new states each, %zu states met beyond), %ld s: "
                "states that cannot reach the end: %zu (goal 0)\n",
                files, counts.c_str(), distinct, searchedAll, cut, budget, search.nodes.size() - searchedAll, seconds, stuck);
    return stuck == 0 ? 0 : 1;
}
