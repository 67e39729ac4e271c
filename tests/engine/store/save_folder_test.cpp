// The save folder against what else may be in it or use it: a second game,
// things in the save's place that are not files, two names for one file, a
// file far too large to be a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/printable.hpp"
#include "engine/store/progress_store.hpp"
#include "engine/store/save_folder_lock.hpp"
#include "engine/store/save_format.hpp"
#include "store_test_files.hpp"

namespace {
namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveFolderLock;
using Store = engine::ProgressStore;
using Flags = std::map<std::string, bool>;

using store_test::errorsIn;
using store_test::namesIn;
using store_test::readBytes;

// Runs `body` in a child that is killed after `seconds`: a call that blocks
// for good fails the test instead of hanging it. The child's exit status.
int inChild(const std::function<int()>& body, unsigned seconds = 10) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

using SaveFolder = store_test::TempFolderTest;

TEST_F(SaveFolder, OneHolderAtATimeAndAKilledHolderLeavesNoLock) {
    const fs::path dir = root_ / "save";
    std::string why;
    auto first = SaveFolderLock::take(dir, why);
    ASSERT_TRUE(first) << why;

    // A second game, in this process or another, is refused with the folder named.
    EXPECT_FALSE(SaveFolderLock::take(dir, why));
    EXPECT_NE(why.find("another game is already running on the save folder " + dir.string()), std::string::npos) << why;
    const int other = inChild([&] {
        std::string w;
        return SaveFolderLock::take(dir, w) ? 0 : 3;
    });
    EXPECT_TRUE(WIFEXITED(other) && WEXITSTATUS(other) == 3) << other;

    // Let go, it can be taken again (a relaunch in one process).
    first.reset();
    auto again = SaveFolderLock::take(dir, why);
    ASSERT_TRUE(again) << why;
    again.reset();

    // A holder killed outright leaves nothing that keeps the next game out.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        std::string w;
        auto lock = SaveFolderLock::take(dir, w);
        const char c = lock ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(SaveFolderLock::take(dir, why));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    auto after = SaveFolderLock::take(dir, why);
    EXPECT_TRUE(after) << why;
}

// Whatever a player or a cleaner does to the files in the folder while a game runs, a
// second game stays out; a folder that cannot be locked is never played on unguarded.
TEST_F(SaveFolder, TheLockHoldsWhateverBecomesOfTheFilesInTheFolder) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
    };
    const std::vector<Case> cases = {
        {"lock file deleted", [](const fs::path& dir) { fs::remove_all(dir / "SaveFile.lock"); }},
        {"lock file replaced by a folder",
         [](const fs::path& dir) {
             fs::remove_all(dir / "SaveFile.lock");
             fs::create_directory(dir / "SaveFile.lock");
         }},
        {"lock file replaced by another file",
         [](const fs::path& dir) {
             fs::remove_all(dir / "SaveFile.lock");
             std::ofstream(dir / "SaveFile.lock") << "x";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = root_ / c.what;
        std::string why;
        auto first = SaveFolderLock::take(dir, why);
        ASSERT_TRUE(first) << why;
        c.change(dir);
        EXPECT_FALSE(SaveFolderLock::take(dir, why));
        EXPECT_NE(why.find("another game is already running on the save folder " + dir.string()), std::string::npos)
            << why;
        const int other = inChild([&] {
            std::string w;
            return SaveFolderLock::take(dir, w) ? 0 : 3;
        });
        EXPECT_TRUE(WIFEXITED(other) && WEXITSTATUS(other) == 3) << other;
        first.reset();
        EXPECT_TRUE(SaveFolderLock::take(dir, why)) << why;
    }

    // A save folder that is not a folder cannot be locked: refused, saying why.
    const fs::path notAFolder = root_ / "a file";
    std::ofstream(notAFolder) << "x";
    std::string why;
    EXPECT_FALSE(SaveFolderLock::take(notAFolder, why));
    EXPECT_NE(why.find("cannot lock the save folder " + notAFolder.string()), std::string::npos) << why;
}

TEST_F(SaveFolder, WhatIsNotARegularFileIsNeverWaitedOnOrWrittenOver) {
    struct Case {
        const char* kind;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a socket",
         [](const fs::path& p) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             ASSERT_LT(p.string().size(), sizeof addr.sun_path);
             std::copy_n(p.c_str(), p.string().size() + 1, addr.sun_path);
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(s);
         }},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path dir = root_ / (std::string("with ") + c.kind).substr(5);
        fs::create_directories(dir);
        const fs::path file = dir / "SaveFile";
        c.make(file);
        const auto type = fs::symlink_status(file).type();
        const std::string log = (dir.parent_path() / (dir.filename().string() + ".log")).string();
        const int status = inChild([&] {
            LogCapture capture;
            {
                Store store(dir);
                store.setFlag("Gotmatch");
                store.saveSnapshot({{"Room1", true}});
                if (store.saving()) return 4;
            }
            std::ofstream out(log);
            for (const auto& e : errorsIn(capture)) out << e << "\n";
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "the store blocked (status " << status << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "it took the save for one it may write over";
        const std::string errors = readBytes(log);
        EXPECT_NE(errors.find("Could not read save file " + file.string()), std::string::npos) << errors;
        EXPECT_NE(errors.find(std::string("it is ") + c.kind + ", not a regular file"), std::string::npos) << errors;
        EXPECT_EQ(fs::symlink_status(file).type(), type);  // never replaced, never moved
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"SaveFile"});
    }
}

TEST_F(SaveFolder, TwoNamesOfOneFileLeaveNoTempBehind) {
    // A kill between the two steps of a write leaves SaveFile and its previous copy as one file.
    { Store(root_).setFlag("Gotmatch"); }
    fs::remove(root_ / "SaveFile.previous");
    fs::create_hard_link(root_ / "SaveFile", root_ / "SaveFile.previous");

    LogCapture log;
    {
        Store store(root_);
        store.setFlag("Gotcat");
        store.waitForWrites();  // each step a write of its own
        store.setFlag("Gotdog");
    }
    EXPECT_TRUE(errorsIn(log).empty()) << errorsIn(log).front();
    EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"SaveFile", "SaveFile.previous"}));
    EXPECT_EQ(Store::readFlagsOnDisk(root_ / "SaveFile"), (Flags{{"Gotcat", true}, {"Gotdog", true}, {"Gotmatch", true}}));
    EXPECT_EQ(Store::readFlagsOnDisk(root_ / "SaveFile.previous"), (Flags{{"Gotcat", true}, {"Gotmatch", true}}));
}

TEST_F(SaveFolder, ASaveFarLargerThanAnyRealOneIsSetAside) {
    { Store(root_).setFlag("Gotmatch"); }  // a good copy to fall back on
    fs::copy_file(root_ / "SaveFile", root_ / "SaveFile.previous", fs::copy_options::overwrite_existing);
    engine::SaveContents huge;
    huge.flags = {{"Gotmatch", true}, {"Gotcat", true}};
    for (int i = 0; huge.snapshot.size() < 60000; ++i) huge.snapshot.emplace("object" + std::to_string(i), true);
    const std::string bytes = engine::encodeSave(huge);
    ASSERT_GT(bytes.size(), engine::kMaxSaveBytes);
    {
        std::ofstream out(root_ / "SaveFile", std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    LogCapture log;
    Store store(root_);
    EXPECT_TRUE(store.hasKey("Gotmatch"));
    EXPECT_FALSE(store.hasKey("Gotcat"));
    const auto errors = errorsIn(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is damaged (file is larger than 1048576 bytes"), std::string::npos) << errors[0];
    EXPECT_EQ(readBytes(root_ / "SaveFile.damaged-1"), bytes);  // set aside whole, never overwritten
}

TEST(Printable, EscapesControlBytesAndBrokenUtf8AndCutsLongText) {
    using engine::printable;
    EXPECT_EQ(printable("plain text"), "plain text");
    EXPECT_EQ(printable("日本語 ok"), "日本語 ok");
    EXPECT_EQ(printable(std::string("a\0b\n\x7f", 5)), "a\\x00b\\x0a\\x7f");
    EXPECT_EQ(printable("\xff\xc3(\xe6\x97"), "\\xff\\xc3(\\xe6\\x97");  // stray, cut short and broken sequences
    EXPECT_EQ(printable("\xed\xa0\x80"), "\\xed\\xa0\\x80");              // a surrogate
    EXPECT_EQ(printable(std::string(1000, 'x'), 10), "xxxxxxxxxx... (990 bytes more)");
    EXPECT_EQ(printable("日本語", 4), "日... (6 bytes more)");  // never half a character
}

}  // namespace
