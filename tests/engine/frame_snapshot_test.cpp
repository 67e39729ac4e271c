// The snapshot follows what is shown: at the end of a frame in which one of
// its objects was shown or hidden, it is on disk, whatever showed it (a clip,
// a timed step) and whether or not a flag was written with it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/store/progress_store.hpp"
#include "test_world.hpp"

namespace {

TEST(FrameSnapshot, AFrameThatShowsOrHidesASavedObjectSavesTheSnapshot) {
    testing_support::TestWorld w;
    w.writeScene("Room", R"({"objects": [
      {"name": "Coin", "rect": [0, 0, 10, 10], "active": false, "saved": true},
      {"name": "Lamp", "rect": [0, 0, 10, 10], "active": false}
    ]})");
    w.start("Room");
    w.frames(1);
    const auto file = w.save / "SaveFile";
    auto onDisk = [&] { return engine::ProgressStore(w.save).snapshot(); };

    w.obj("Lamp").setActive(true);  // not part of the snapshot: nothing to write
    w.frames(1);
    EXPECT_FALSE(std::filesystem::exists(file));

    w.obj("Coin").setActive(true);  // revealed between flags, as a clip would
    EXPECT_FALSE(std::filesystem::exists(file));
    w.frames(1);
    EXPECT_EQ(onDisk(), (std::map<std::string, bool>{{"Coin", true}}));

    // Shown and hidden again within one frame: what is on disk already holds; nothing written.
    auto inode = [&] {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_ino;  // each write renames a new file into place
    };
    const auto written = inode();
    w.obj("Coin").setActive(false);
    w.obj("Coin").setActive(true);
    w.frames(1);
    EXPECT_EQ(inode(), written);

    w.obj("Coin").setActive(false);
    w.frames(1);
    EXPECT_EQ(onDisk(), (std::map<std::string, bool>{{"Coin", false}}));
}

}  // namespace
