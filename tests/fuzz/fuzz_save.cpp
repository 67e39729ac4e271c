// The save loader on any bytes: it never crashes, and what it accepts it
// writes back to bytes that load to the same contents.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/save_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto contents = engine::decodeSave(bytes, problem);
    if (!contents) {
        if (problem.empty()) std::abort();  // a rejection always says why
        return 0;
    }
    std::string again;
    const auto back = engine::decodeSave(engine::encodeSave(*contents), again);
    if (!back || *back != *contents) std::abort();
    return 0;
}
