#include "engine/store/save_reads.hpp"

#include <chrono>
#include <thread>

#include "engine/core/printable.hpp"
#include "engine/store/save_format.hpp"

namespace engine {
namespace {

// A read that fails (too many open files, an I/O hiccup) says nothing about
// the file: try a few more times before giving up on it for now.
constexpr int kReadAttempts = 4;
constexpr std::chrono::milliseconds kReadPause{25};

}  // namespace

ReadResult readRetrying(const std::filesystem::path& file) {
    ReadResult read = readWholeFile(file, kMaxSaveBytes);
    for (int i = 1; i < kReadAttempts && read.status == ReadResult::Status::Failed && !read.lasting; ++i) {
        std::this_thread::sleep_for(kReadPause * i);
        read = readWholeFile(file, kMaxSaveBytes);
    }
    return read;
}

std::string damagedText(const std::filesystem::path& file, const std::string& problem, std::string_view outcome) {
    return "Save file " + file.string() + " is damaged (" + printable(problem) + "); " + std::string(outcome);
}

}  // namespace engine
