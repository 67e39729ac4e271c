#pragma once
// Pictures made on a thread of their own, so that a frame never waits for a
// file to be read, inflated or resampled: the frame thread asks, carries on
// (keeping the last frame on screen while what it needs is missing), and takes
// what is made at the start of a later frame.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/prepared_picture.hpp"

namespace engine {

/// One picture as the screen shows it: its pixels are made exactly this size.
struct PictureJob {
    std::string name;
    int width = 0;
    int height = 0;
    float scale = 1;  // output pixels per canvas pixel when asked: a later window size makes it stale
};

struct PictureMade {
    PictureJob job;
    bool ok = false;
    std::string error;  // when not ok
    std::string preparedProblem;  // its prepared form could not be used (it was made from its source)
    Pixels pixels;
    bool opaque = false;
};

class PictureLoader {
public:
    using Make = std::function<PictureMade(const PictureJob&)>;
    explicit PictureLoader(Make make);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    /// Queued, unless the same picture at the same size is already asked for and not yet taken.
    void ask(const PictureJob& job);
    /// True while some size of the picture waits or is being made.
    [[nodiscard]] bool asking(const std::string& name) const;
    /// What is made since the last call, in the order it was made.
    [[nodiscard]] std::vector<PictureMade> take();
    /// Forgets what waits and what is made (the screen's scale changed, or everything was let go).
    void clear();
    /// Nothing waits, is being made, or is made and not taken.
    [[nodiscard]] bool idle() const;

private:
    void run();

    Make make_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<PictureJob> waiting_;
    std::vector<PictureMade> made_;
    std::vector<PictureJob> busy_;  // being made now (one, or none)
    std::uint64_t generation_ = 0;  // bumped by clear(): a making begun before is dropped
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
