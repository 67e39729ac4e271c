// Cost of one durable flag write on a store of a typical late-game size,
// next to the bare write-sync-rename-sync recipe on a tiny file: the ratio is
// what the store itself adds (serialising, the bigger file, its checks).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/store/durable_file.hpp"
#include "engine/store/progress_store.hpp"

namespace {
namespace fs = std::filesystem;

constexpr int kFlags = 75;
constexpr int kSnapshotEntries = 600;
// New keys per fresh store, so it stays near kFlags however long the run.
constexpr int kWritesPerStore = 25;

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

void BM_FlagWrite(benchmark::State& state) {
    const TempDir dir;
    std::string seed;
    {
        engine::ProgressStore store(dir.path());
        for (int i = 0; i < kFlags; ++i) store.setFlag("Flag" + std::to_string(i));
        std::vector<std::pair<std::string, bool>> shown;
        for (int i = 0; i < kSnapshotEntries; ++i) shown.emplace_back("Room" + std::to_string(i / 20) + "/Object" + std::to_string(i), i % 3 != 0);
        store.saveSnapshot(shown);
        seed = engine::readWholeFile(store.filePath()).bytes;
    }

    std::optional<engine::ProgressStore> store;
    long long key = 0;
    for (auto _ : state) {
        if (key % kWritesPerStore == 0) {
            state.PauseTiming();
            store.reset();
            if (!engine::writeFileDurably(dir.path() / "SaveFile", seed)) std::abort();
            store.emplace(dir.path());
            state.ResumeTiming();
        }
        store->setFlag("NewKey" + std::to_string(key++));
    }
    state.counters["file_bytes"] = static_cast<double>(seed.size());
}
BENCHMARK(BM_FlagWrite)->Unit(benchmark::kMicrosecond);

void BM_BareDurableWrite(benchmark::State& state) {
    const TempDir dir;
    const std::string tmp = (dir.path() / ".small.tmp").string();
    const std::string target = (dir.path() / "small").string();
    const std::string bytes(64, 'x');
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), target.c_str()) != 0)
            std::abort();
        const int dfd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0 || ::fsync(dfd) != 0 || ::close(dfd) != 0) std::abort();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareDurableWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
