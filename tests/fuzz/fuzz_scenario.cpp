// The scenario runner's reading of lines, on any text. No app is launched
// (start fails at once), so every line is parsed and checked without frames.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/scenario/scenario.hpp"

namespace {

class NoApp final : public engine::Launcher {
public:
    engine::Engine& start(const std::string&, const std::string&) override { throw std::runtime_error("no app here"); }
    void close() override {}
    void kill() override {}
    engine::Engine* running() override { return nullptr; }
    engine::ScriptedPlatform& platform() override { return platform_; }

private:
    engine::ScriptedPlatform platform_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One scratch file for the whole run, removed when the fuzzer exits.
    static const struct Scratch {
        std::string path = "/tmp/wardrobe-fuzz-scenario-" + std::to_string(::getpid());
        ~Scratch() { ::unlink(path.c_str()); }
    } scratch;
    const std::string& file = scratch.path;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    NoApp launcher;
    engine::ScenarioRunner runner(file, launcher, std::nullopt);
    std::ostringstream err;
    const int status = runner.run(err);
    if (status != 0 && err.str().find(file + ":") != 0) std::abort();  // a failure always names FILE:LINE
    return 0;
}
