#pragma once
// The one watch over every save this process writes (the harnesses keep each
// one). Called on the save's writer thread; once setWriteWatch returns, the
// watch it replaced is never called again.
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

using WriteWatchFn = std::function<void(const std::filesystem::path& file, std::string_view bytes)>;
void setWriteWatch(WriteWatchFn watch);
void tellWatch(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
