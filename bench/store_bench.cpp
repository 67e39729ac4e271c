// What a step costs the frame thread (handing the step to the store's writer)
// and how long until it is on disk, one step a frame on a late-game save. Then
// the cost of one durable flag write, from the step until it is on disk, on a
// store of a typical late-game size and on one with a 100 KB snapshot, next to
// the bare write-sync-rename-sync recipe: the ratio is what the store itself
// adds (serialising, the bigger file, its checks, the handover). fsync times
// drift a lot on a shared disk, so the ratios come from pairs run back to back
// (one store write, one bare write), median of the pairs. Google Benchmark
// figures for each alone follow when a --benchmark_ flag is given.
// Exits non-zero if a write fails or a step never reaches the disk.
// Usage: store_bench [PAIRS] [--benchmark_...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/store/durable_file.hpp"
#include "engine/store/progress_store.hpp"

namespace {
namespace fs = std::filesystem;

constexpr int kFlags = 75;
constexpr int kSnapshotEntries = 600;
// New keys per fresh store, so it stays near kFlags however long the run.
constexpr int kWritesPerStore = 25;
constexpr double kGoal = 1.5;
constexpr double kFrameGoalMs = 0.2;    // the frame thread's share of a step
constexpr double kDurableGoalMs = 17;   // one frame at 60 Hz, from the step to the disk
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kPacedSteps = 240;

[[noreturn]] void runFailed(const std::string& why) {
    std::fprintf(stderr, "store_bench: FAILED: %s\n", why.c_str());
    std::exit(1);
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = "/tmp/store_bench-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// The bytes of a save file with kFlags flags and a snapshot, at least `atLeast` bytes long.
std::string seedFile(size_t atLeast) {
    const TempDir dir;
    engine::ProgressStore store(dir.path());
    for (int i = 0; i < kFlags; ++i) store.setFlag("Flag" + std::to_string(i));
    std::vector<std::pair<std::string, bool>> shown;
    auto grow = [&](int from, int n) {
        for (int i = from; i < from + n; ++i) shown.emplace_back("Room" + std::to_string(i / 20) + "/Object" + std::to_string(i), i % 3 != 0);
        store.saveSnapshot(shown);
        store.waitForWrites();
    };
    grow(0, kSnapshotEntries);
    for (int i = kSnapshotEntries; engine::readWholeFile(store.filePath()).bytes.size() < atLeast; i += 200) grow(i, 200);
    return engine::readWholeFile(store.filePath()).bytes;
}

/// Flag writes on a store made from `seed`, a fresh one every kWritesPerStore writes (not timed).
class FlagWriter {
public:
    FlagWriter(const fs::path& dir, std::string seed) : dir_(dir), seed_(std::move(seed)) {}
    template <class Pause>
    void write(Pause&& untimed) {
        if (key_ % kWritesPerStore == 0) {
            untimed([&] {
                store_.reset();
                if (!engine::writeFileDurably(dir_ / "SaveFile", seed_)) std::abort();
                store_.emplace(dir_);
            });
        }
        store_->setFlag("NewKey" + std::to_string(key_++));
        store_->waitForWrites();  // timed to the disk, as a bare write is
    }

private:
    fs::path dir_;
    std::string seed_;
    std::optional<engine::ProgressStore> store_;
    long long key_ = 0;
};

/// The bare recipe: write, fsync, rename over, fsync the folder.
void bareWrite(const fs::path& dir, const std::string& bytes) {
    const std::string tmp = (dir / ".bare.tmp").string();
    const std::string target = (dir / "bare").string();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(tmp.c_str(), target.c_str()) != 0)
        std::abort();
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0 || ::close(dfd) != 0) std::abort();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// CPU time of the calling thread: what a step costs the frame, not how long the machine made it wait.
double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

/// One step a frame, each a new flag with a changed snapshot (a solving press, a view switch):
/// the frame thread's time in the call, and the time from the step until its save is on disk.
void pacedSteps() {
    using clock = std::chrono::steady_clock;
    const TempDir dir;
    const std::string seed = seedFile(0);
    if (!engine::writeFileDurably(dir.path() / "SaveFile", seed)) runFailed("could not write the seed save");
    std::mutex mutex;
    std::vector<std::pair<clock::time_point, std::string>> landed;
    engine::ProgressStore::watchWrites([&](const fs::path&, std::string_view bytes) {
        const auto now = clock::now();
        const std::lock_guard lock(mutex);
        landed.emplace_back(now, std::string(bytes));
    });
    std::vector<clock::time_point> stepped;
    std::vector<double> frameMs, frameWallMs;
    size_t snapshotObjects = 0;
    {
        engine::ProgressStore store(dir.path());
        const auto& shot = store.snapshot();
        std::vector<std::pair<std::string, bool>> shown(shot.begin(), shot.end());
        if (shown.empty()) runFailed("the seed save has no snapshot");
        auto next = clock::now();
        for (int i = 0; i < kPacedSteps; ++i) {
            shown[static_cast<size_t>(i) % shown.size()].second ^= true;
            // The engine makes the list afresh for each step and hands it over whole.
            auto given = shown;
            const std::string key = "Step" + std::to_string(i) + "Done";
            const auto t0 = clock::now();
            const double cpu0 = threadCpuMs();
            store.setFlagWithSnapshot(key, std::move(given));
            const double cpu1 = threadCpuMs();
            const auto t1 = clock::now();
            stepped.push_back(t0);
            frameMs.push_back(cpu1 - cpu0);
            frameWallMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            next += std::chrono::microseconds(static_cast<long>(kFrameMs * 1000));
            std::this_thread::sleep_until(next);
        }
        store.waitForWrites();
        if (store.writeFailed()) runFailed("a write failed");
        snapshotObjects = shot.size();
    }
    engine::ProgressStore::watchWrites({});
    std::vector<double> durableMs;
    for (int i = 0; i < kPacedSteps; ++i) {
        const std::string key = "\"Step" + std::to_string(i) + "Done\"";
        const auto it = std::find_if(landed.begin(), landed.end(), [&](const auto& l) { return l.second.find(key) != std::string::npos; });
        if (it == landed.end()) runFailed("step " + std::to_string(i) + " never reached the disk");
        durableMs.push_back(std::chrono::duration<double, std::milli>(it->first - stepped[static_cast<size_t>(i)]).count());
    }
    const double frame = percentile(frameMs, 0.99);
    const double durable = percentile(durableMs, 0.99);
    std::printf("frame thread CPU per step (a flag and a %zu-object snapshot, one step a frame, %d steps): %.3f ms at the 99th percentile"
                " (median %.3f, most %.3f)   (goal <= %.1f ms: %s)\n",
                snapshotObjects, kPacedSteps, frame, median(frameMs), *std::max_element(frameMs.begin(), frameMs.end()), kFrameGoalMs,
                frame <= kFrameGoalMs ? "met" : "NOT met");
    // Wall time includes whatever else the machine ran meanwhile.
    std::printf("frame thread wall time per step (the same steps): %.3f ms at the 99th percentile (median %.3f)   (for reference, no goal)\n",
                percentile(frameWallMs, 0.99), median(frameWallMs));
    std::printf("step to durable on disk (the same steps): %.2f ms at the 99th percentile (median %.2f, most %.2f)   (goal <= %.0f ms: %s)\n",
                durable, median(durableMs), *std::max_element(durableMs.begin(), durableMs.end()), kDurableGoalMs,
                durable <= kDurableGoalMs ? "met" : "NOT met");
}

/// Median ratio of a flag write to a bare write of `bareBytes`, over pairs run back to back;
/// printed against the goal unless `reference` (a figure to read beside the others).
void pairedRatio(const char* what, size_t snapshotBytes, size_t bareBytes, int pairs, bool reference = false) {
    const TempDir storeDir, bareDir;
    const std::string seed = seedFile(snapshotBytes);
    const std::string bare(bareBytes, 'x');
    FlagWriter writer(storeDir.path(), seed);
    std::vector<double> store, plain, ratios;
    using clock = std::chrono::steady_clock;
    for (int i = 0; i < pairs; ++i) {
        const auto t0 = clock::now();
        clock::duration paused{};
        writer.write([&](auto&& f) {
            const auto p = clock::now();
            f();
            paused += clock::now() - p;
        });
        const auto t1 = clock::now();
        bareWrite(bareDir.path(), bare);
        const auto t2 = clock::now();
        const double s = std::chrono::duration<double, std::micro>(t1 - t0 - paused).count();
        const double b = std::chrono::duration<double, std::micro>(t2 - t1).count();
        store.push_back(s);
        plain.push_back(b);
        ratios.push_back(s / b);
    }
    const double r = median(ratios);
    std::printf("%s (save file %zu B, bare file %zu B): %.2f  (medians %.0f us / %.0f us, %d pairs)   ", what, seed.size(), bareBytes, r,
                median(store), median(plain), pairs);
    if (reference) std::printf("(for reference, no goal)\n");
    else std::printf("(goal <= %.1f: %s)\n", kGoal, r <= kGoal ? "met" : "NOT met");
}

void BM_FlagWrite(benchmark::State& state) {
    const TempDir dir;
    const std::string seed = seedFile(static_cast<size_t>(state.range(0)));
    FlagWriter writer(dir.path(), seed);
    for (auto _ : state)
        writer.write([&](auto&& f) {
            state.PauseTiming();
            f();
            state.ResumeTiming();
        });
    state.counters["file_bytes"] = static_cast<double>(seed.size());
}
BENCHMARK(BM_FlagWrite)->Arg(0)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

void BM_BareDurableWrite(benchmark::State& state) {
    const TempDir dir;
    const std::string bytes(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) bareWrite(dir.path(), bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareDurableWrite)->Arg(64)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    int writeErrors = 0;
    engine::Log::addSink([&](engine::LogLevel level, const std::string& text) {
        if (level != engine::LogLevel::Error) return;
        ++writeErrors;
        std::fprintf(stderr, "store_bench: %s\n", text.c_str());
    });
    int pairs = 400;
    if (argc > 1 && argv[1][0] != '-') {
        pairs = std::max(10, std::atoi(argv[1]));
        --argc;
        ++argv;
    }
    pacedSteps();
    // As the figure has been read from the first: the store against the recipe on a tiny file.
    pairedRatio("flag write / bare durable write", 0, 64, pairs);
    // With a 100 KB snapshot, against the recipe writing as many bytes: what the store adds to the bytes.
    pairedRatio("flag write with a 100 KB snapshot / bare durable write", 100 * 1024, 100 * 1024, pairs);
    // And against the tiny file: all the store costs, the bigger file included. Writing 100 KB
    // costs more than 64 bytes whoever writes them, so the goal is the one above.
    pairedRatio("flag write with a 100 KB snapshot / bare durable write", 100 * 1024, 64, pairs, true);
    std::fflush(stdout);
    if (writeErrors > 0) runFailed(std::to_string(writeErrors) + " errors logged");
    bool asked = false;
    for (int i = 1; i < argc; ++i) asked = asked || std::strncmp(argv[i], "--benchmark_", 12) == 0;
    if (!asked) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::RunSpecifiedBenchmarks() == 0) runFailed("no benchmark matched the filter");
    benchmark::Shutdown();
    return writeErrors > 0 ? 1 : 0;
}
