// The soft-lock search from saves the harnesses collect: those a kill leaves
// and every distinct one a play-through writes. Every save is searched: from
// the state it loads to, the search visits what a player can reach, into a
// graph shared by the saves near it (a state met from an earlier save is not
// searched again), and counts the states from which the thank-you message can
// no longer be reached.
//   soft_lock_saves BUDGET [--jobs N] [--from FLAG] LABEL=FOLDER...   every file in each folder is a save
// With --from, saves without FLAG are counted, not searched.
// A save searches at most BUDGET states that no save before it searched; what
// is left beyond counts as able to finish, and every dead end met still counts.
// With --jobs, the saves are cut into N runs of neighbours, each searched by a
// process of its own: a state counted stuck in one run has no way on at all.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct Figures {
    size_t distinct = 0, cut = 0, before = 0, searched = 0, beyond = 0, stuck = 0;
    Figures& operator+=(const Figures& o) {
        distinct += o.distinct, cut += o.cut, before += o.before, searched += o.searched, beyond += o.beyond, stuck += o.stuck;
        return *this;
    }
};

/// Searches the saves in turn, one graph for all; prints the first states that cannot finish.
Figures searchSaves(const std::vector<fs::path>& saves, size_t budget, const std::string& from, bool verbose) {
    Searcher search;
    std::set<std::string> seenStates;
    Figures f;
    for (const auto& file : saves) {
        if (!from.empty() && !engine::ProgressStore::readFlagsOnDisk(file).count(from)) {
            ++f.before;
            continue;
        }
        search.load(file);
        if (!seenStates.insert(search.signature()).second) continue;
        ++f.distinct;
        const size_t searched = search.exploreMore(budget);
        if (searched >= budget) ++f.cut;
        if (verbose)
            std::printf("%s: %zu flags, %zu states searched from it, %zu in all\n", file.filename().c_str(),
                        search.rootFlags.size(), searched, search.nodes.size());
    }
    for (const auto& [k, n] : search.nodes) f.searched += n.expanded ? 1 : 0;
    f.beyond = search.nodes.size() - f.searched;
    const auto stuckStates = search.stuck();
    f.stuck = stuckStates.size();
    search.rootFlags.clear();  // a state is described by all its flags
    for (size_t i = 0; i < f.stuck && i < 3; ++i)
        std::printf("soft-lock: no way to the thank-you %s, reached by:%s\n", search.describe(stuckStates[i]).c_str(),
                    search.way(stuckStates[i]).c_str());
    std::fflush(stdout);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BUDGET [--jobs N] [--from FLAG] LABEL=FOLDER...\n", argv[0]);
        return 2;
    }
    const size_t budget = std::strtoul(argv[1], nullptr, 10);
    int first = 2;
    std::string from;
    size_t jobs = 1;
    while (first + 1 < argc && std::string(argv[first]).rfind("--", 0) == 0) {
        const std::string opt = argv[first];
        if (opt == "--from")
            from = argv[first + 1];
        else if (opt == "--jobs")
            jobs = std::max<size_t>(1, std::strtoul(argv[first + 1], nullptr, 10));
        else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], opt.c_str());
            return 2;
        }
        first += 2;
    }
    const int quiet = engine::Log::addSink([](engine::LogLevel, const std::string&) {});
    (void)quiet;
    const auto began = std::chrono::steady_clock::now();
    const bool verbose = std::getenv("SOFT_LOCK_VERBOSE") != nullptr;
    if (verbose) std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a line as each save is done

    std::vector<fs::path> saves;
    std::string counts;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        const std::string label = eq == std::string::npos ? arg : arg.substr(0, eq);
        const fs::path folder = eq == std::string::npos ? fs::path(arg) : fs::path(arg.substr(eq + 1));
        std::vector<fs::path> here;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.is_regular_file()) here.push_back(e.path());
        std::sort(here.begin(), here.end());
        counts += (counts.empty() ? "" : ", ") + std::to_string(here.size()) + " " + label;
        saves.insert(saves.end(), here.begin(), here.end());
    }

    // In the order of the game, so that a kill's save lies beside the play-through's saves it shares states with.
    std::vector<std::pair<size_t, fs::path>> byProgress;
    for (size_t i = 0; i < saves.size(); ++i) byProgress.emplace_back(engine::ProgressStore::readFlagsOnDisk(saves[i]).size(), saves[i]);
    std::stable_sort(byProgress.begin(), byProgress.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < saves.size(); ++i) saves[i] = byProgress[i].second;
    jobs = std::min(jobs, std::max<size_t>(1, saves.size()));
    Figures all;
    bool childFailed = false;
    if (jobs == 1) {
        all = searchSaves(saves, budget, from, verbose);
    } else {
        // Each run writes its figures down a pipe of its own; the neighbours of a run stay together,
        // so the states they share are searched once.
        std::vector<std::pair<pid_t, int>> runs;
        for (size_t j = 0; j < jobs; ++j) {
            const size_t lo = saves.size() * j / jobs, hi = saves.size() * (j + 1) / jobs;
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("pipe");
                return 2;
            }
            std::fflush(stdout);
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("fork");
                return 2;
            }
            if (pid == 0) {
                close(fds[0]);
                const Figures f = searchSaves({saves.begin() + static_cast<long>(lo), saves.begin() + static_cast<long>(hi)},
                                              budget, from, verbose);
                const bool written = write(fds[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
                _exit(written ? 0 : 3);
            }
            close(fds[1]);
            runs.emplace_back(pid, fds[0]);
        }
        for (const auto& [pid, fd] : runs) {
            Figures f;
            const bool read_ = read(fd, &f, sizeof f) == static_cast<ssize_t>(sizeof f);
            close(fd);
            int status = 0;
            waitpid(pid, &status, 0);
            if (!read_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::printf("soft-lock: a run of the search failed (status %d)\n", status);
                childFailed = true;
                continue;
            }
            all += f;
        }
    }
    const long seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
    if (!from.empty()) std::printf("soft-lock search: %zu saves before %s counted, not searched\n", all.before, from.c_str());
    std::printf("soft-lock search: %zu saves (%s), searched from the %zu distinct states they load to in %zu runs: "
                "%zu states searched (%zu saves up to %zu new states each, %zu states met beyond), %ld s: "
                "states that cannot reach the end: %zu (goal 0)\n",
                saves.size(), counts.c_str(), all.distinct, jobs, all.searched, all.cut, budget, all.beyond, seconds, all.stuck);
    return all.stuck == 0 && !childFailed ? 0 : 1;
}
