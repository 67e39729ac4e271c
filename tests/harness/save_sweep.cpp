// Damages a real save every way a byte can go wrong and opens the store on
// each: every bit flip, a few replacement values per byte, every cut. Each
// must be rejected (an ERROR, the bytes set aside untouched, the previous copy
// loaded) or harmless (loads what the real save holds); none may load
// something else without a word.
//   save_sweep SAVEFILE PREVIOUS WORKDIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"
#include "engine/store/save_format.hpp"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SAVEFILE PREVIOUS WORKDIR\n", argv[0]);
        return 2;
    }
    const std::string real = readAll(argv[1]);
    const std::string previous = readAll(argv[2]);
    const fs::path dir = argv[3];
    std::string problem;
    const auto realContents = engine::decodeSave(real, problem);
    const auto previousContents = engine::decodeSave(previous, problem);
    if (!realContents || !previousContents) {
        std::fprintf(stderr, "save_sweep: the real save does not load: %s\n", problem.c_str());
        return 2;
    }
    std::vector<std::string> errors;
    engine::Log::addSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) errors.push_back(text);
    });

    long rejected = 0, harmless = 0, silent = 0, variants = 0;
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeAll(dir / "SaveFile.previous", previous);
    auto tryOne = [&](const std::string& bytes, const std::string& what) {
        ++variants;
        // Loading never changes the previous copy: only the file under test is new.
        fs::remove(dir / "SaveFile.damaged-1");
        writeAll(dir / "SaveFile", bytes);
        errors.clear();
        const engine::ProgressStore store(dir);
        const auto keys = store.keys();
        auto holds = [&](const engine::SaveContents& c) {
            if (store.snapshot() != c.snapshot || keys.size() != c.flags.size()) return false;
            for (const auto& k : keys)
                if (!c.flags.count(k)) return false;
            return true;
        };
        if (errors.empty() && holds(*realContents)) {
            ++harmless;
        } else if (errors.size() == 1 && holds(*previousContents) && readAll(dir / "SaveFile.damaged-1") == bytes &&
                   readAll(dir / "SaveFile.previous") == previous) {
            ++rejected;
        } else {
            if (++silent <= 5)
                std::fprintf(stderr, "save_sweep: %s: %s\n", what.c_str(), errors.empty() ? "loaded without an error" : errors[0].c_str());
        }
    };
    for (std::size_t i = 0; i < real.size(); ++i) {
        std::string v = real;
        for (int bit = 0; bit < 8; ++bit) {
            v[i] = static_cast<char>(real[i] ^ (1 << bit));
            tryOne(v, "bit " + std::to_string(bit) + " of byte " + std::to_string(i));
        }
        for (const char c : {'\0', ' ', '"', 'x', '\xff'}) {
            if (c == real[i]) continue;
            v[i] = c;
            tryOne(v, "byte " + std::to_string(i) + " set to " + std::to_string(static_cast<unsigned char>(c)));
        }
    }
    for (std::size_t n = 0; n < real.size(); ++n) tryOne(real.substr(0, n), "cut to " + std::to_string(n) + " bytes");
    fs::remove_all(dir);

    std::printf("flip sweep: %ld damaged copies of a %zu-byte save: %ld rejected, %ld harmless, %ld loaded silently"
                " (goal 0 silent)\n",
                variants, real.size(), rejected, harmless, silent);
    return silent == 0 ? 0 : 1;
}
