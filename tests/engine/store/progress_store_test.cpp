/*
 * Runs the save store against real temporary folders and checks what it leaves on disk, what it
 * keeps in memory and what it logs. A typical test sets flags or a snapshot through one store,
 * then opens a second store on the same folder, or reads the raw bytes, to see what was really
 * saved. Where a test needs two separate saves it calls waitForWrites between the steps, because
 * the previous copy is the save before the last write. Faults come from damaged bytes, lowered
 * process limits and a killed helper process; the limits apply to the whole test process, so they
 * are lifted before anything else needs files. The last tests go below the store, to the save
 * encoding and to the single-file write and read it can be checked against.
 */
#include "engine/store/progress_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/store/durable_file.hpp"
#include "engine/store/save_format.hpp"
#include "store_test_files.hpp"

namespace {
namespace fs = std::filesystem;
using engine::FileResult;
using engine::LogCapture;
using engine::LogLevel;
using engine::ReadResult;
using engine::readWholeFile;
using engine::writeFileDurably;
using Store = engine::ProgressStore;
using Flags = std::map<std::string, bool>;
// Compared whole with what namesIn gives, so a match also says that no temp file and no file set
// aside is in the folder.
const std::vector<std::string> kSaveAndPrevious = {"SaveFile", "SaveFile.previous"};

// A failed ASSERT_TRUE returns from this helper alone: the test that called it is marked as failed
// but runs on.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << p;
}

using store_test::errorsIn;
using store_test::namesIn;
using store_test::readBytes;

// Writes past `bytes` fail with EFBIG, even for root: a way to make a write
// fail halfway, after the temp file exists.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which by default kills the process; ignored, it lets
    // write() fail with EFBIG instead. Just the soft limit is lowered: the hard one stays, so the
    // destructor may raise the soft limit again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit goes back up before the old handler returns. The other way round, there would be a
    // moment in which an oversized write could kill the test process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

using TempDirTest = store_test::TempFolderTest;

// The fixture takes the name ProgressStore inside this namespace so that the suite is called that;
// the tests therefore reach the engine's class through the alias Store.
class ProgressStore : public TempDirTest {};
class DurableFile : public TempDirTest {};

TEST_F(ProgressStore, FreshFolderHasNothingUntilTheFirstWrite) {
    const fs::path dir = root_ / "user" / "data";  // missing, two levels deep
    Store store(dir);
    EXPECT_EQ(store.filePath(), dir / "SaveFile");
    EXPECT_FALSE(store.hasKey("Gotmatch"));
    EXPECT_FALSE(store.readFlag("Gotmatch", false));
    EXPECT_TRUE(store.readFlag("Gotmatch", true));
    EXPECT_TRUE(store.snapshot().empty());
    // Opening a store and asking it for keys must not create the folder. The first write makes
    // both missing levels.
    EXPECT_FALSE(fs::exists(dir));

    LogCapture log;
    store.setFlag("Gotmatch");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Store::readFlagsOnDisk(dir / "SaveFile"), (Flags{{"Gotmatch", true}}));
}

TEST_F(ProgressStore, FlagsAndSnapshotPersistAcrossInstances) {
    LogCapture log;
    {
        Store store(root_);
        store.setFlag("Gotmatch");
        store.saveSnapshot({{"Room1", true}, {"Room2", false}});
        store.setFlag("Gotmatch");  // again: stays true, still one key
        store.setFlag("DoorOpen");
        EXPECT_TRUE(store.hasKey("Gotmatch"));
        EXPECT_FALSE(store.hasKey("gotmatch"));  // exact, case included
        EXPECT_TRUE(store.readFlag("DoorOpen", false));
    }
    Store again(root_);
    EXPECT_TRUE(again.readFlag("Gotmatch", false));
    EXPECT_TRUE(again.readFlag("DoorOpen", false));
    EXPECT_FALSE(again.hasKey("gotmatch"));
    EXPECT_EQ(again.snapshot(), (Flags{{"Room1", true}, {"Room2", false}}));
    EXPECT_EQ(Store::readFlagsOnDisk(again.filePath()), (Flags{{"DoorOpen", true}, {"Gotmatch", true}}));
    for (const auto& name : namesIn(root_)) EXPECT_TRUE(name == "SaveFile" || name == "SaveFile.previous") << name;  // no temp files left
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ProgressStore, AFlagAndItsSnapshotGoInOneWrite) {
    {
        Store store(root_);
        store.setFlag("Gotmatch");
        // Makes the save with Gotmatch a finished write of its own. Without the wait the two steps
        // could be joined in one write, and the previous copy would not show what was on disk
        // between them.
        store.waitForWrites();
        store.setFlagWithSnapshot("Gotsock", {{"Room2", true}, {"sock", false}});
        // The previous copy is the save before this one write: the flag without its snapshot never stood alone.
        EXPECT_EQ(Store::readFlagsOnDisk(root_ / "SaveFile.previous"), (Flags{{"Gotmatch", true}}));
    }
    Store again(root_);
    EXPECT_TRUE(again.readFlag("Gotsock", false));
    EXPECT_EQ(again.snapshot(), (Flags{{"Room2", true}, {"sock", false}}));
}

// The encoded snapshot is kept between writes: each file must still be exactly what its
// contents give, after the snapshot changed, stayed the same, or went with a new game.
TEST_F(ProgressStore, EveryWriteHasTheExactBytesOfWhatItHolds) {
    Store store(root_);
    // Builds the expected file from a literal body and a literal checksum, not through encodeSave,
    // so a change in key order, spacing or checksum shows up here even if encoder and decoder
    // still agree with each other.
    const auto file = [&](std::string_view body, std::string_view check) {
        return std::string(body) + "\ncheck " + std::string(check) + "\n";
    };
    store.setFlagWithSnapshot("A", {{"Room/Rug", true}});
    // Sets a flag without touching the snapshot, so this write has to carry the Room/Rug entry
    // over from the step before.
    store.setFlag("B");
    EXPECT_EQ(readBytes(root_ / "SaveFile"),
              file(R"({"format":2,"flags":{"A":true,"B":true},"snapshot":{"Room/Rug":true}})", "dfb8c7a7"));
    // The same key with the other value: an encoding kept from the earlier writes would still say
    // true. The next call then passes an equal snapshot along with a new flag, and the file must
    // still say false.
    store.saveSnapshot({{"Room/Rug", false}});
    store.setFlagWithSnapshot("C", {{"Room/Rug", false}});
    EXPECT_EQ(readBytes(root_ / "SaveFile"),
              file(R"({"format":2,"flags":{"A":true,"B":true,"C":true},"snapshot":{"Room/Rug":false}})", "39241de7"));
    // A new game must drop the kept snapshot too. The file written for D ends in an empty snapshot
    // object, not in Room/Rug.
    store.deleteSaveFile();
    store.setFlag("D");
    EXPECT_EQ(readBytes(root_ / "SaveFile"), file(R"({"format":2,"flags":{"D":true},"snapshot":{}})", "22906904"));
}

TEST_F(ProgressStore, StoredFalseReadsAsFalseAndCountsAsAKey) {
    writeBytes(root_ / "SaveFile", R"({"format":1,"flags":{"Off":false},"snapshot":{}})");
    Store store(root_);
    EXPECT_TRUE(store.hasKey("Off"));
    // The fallback is true, so getting false proves that the stored value was used. A key that is
    // present with the value false is not the same as a missing key.
    EXPECT_FALSE(store.readFlag("Off", true));
    store.setFlag("Off");
    EXPECT_EQ(Store::readFlagsOnDisk(store.filePath()), (Flags{{"Off", true}}));
}

TEST_F(ProgressStore, AnyKeyTextRoundTrips) {
    const std::vector<std::string> keys = {
        "", "Quote\"and\\slash", "Tab\tNew\nline\x01\x1f", "Del\x7f", "Schl\xc3\xbcssel", "\xe9\x8d\xb5\xf0\x9f\x97\x9d",
    };
    LogCapture log;
    {
        Store store(root_);
        std::vector<std::pair<std::string, bool>> shown;
        for (const auto& k : keys) {
            store.setFlag(k);
            // Key length in bytes decides the value, which gives a mix of both: the empty key and
            // the four bytes of "Del\x7f" store true, the last key with its seven bytes stores
            // false. Values swapped between keys would be noticed.
            shown.emplace_back(k, k.size() % 2 == 0);
        }
        // The literal is split because a hex escape takes as many hex digits as follow it:
        // unsplit, the B of "Byte" would become part of \xaf. Three bad bytes come before "Byte"
        // and three after it, the latter a surrogate written as UTF-8.
        store.setFlag("Bad\xff\xc0\xaf" "Byte\xed\xa0\x80");  // not UTF-8: must still give a readable file
        store.saveSnapshot(shown);
    }
    Store again(root_);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();
    Flags expectedSnapshot;
    for (const auto& k : keys) {
        EXPECT_TRUE(again.hasKey(k)) << k;
        expectedSnapshot[k] = k.size() % 2 == 0;
    }
    // Each of the six bad bytes has become one U+FFFD, which is EF BF BD in UTF-8. The key is thus
    // found under its replaced spelling after a reload.
    EXPECT_TRUE(again.hasKey("Bad\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" "Byte\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"));
    EXPECT_EQ(again.snapshot(), expectedSnapshot);
}

TEST_F(ProgressStore, SnapshotIsReplacedWholeNotMerged) {
    {
        Store store(root_);
        store.setFlag("Gotmatch");
        store.saveSnapshot({{"Room1", true}, {"Room2", false}});
        store.saveSnapshot({{"Room3", false}});
        EXPECT_EQ(store.snapshot(), (Flags{{"Room3", false}}));
    }
    Store again(root_);
    EXPECT_EQ(again.snapshot(), (Flags{{"Room3", false}}));
    EXPECT_TRUE(again.hasKey("Gotmatch"));  // snapshot writes keep the flags
}

TEST_F(ProgressStore, DeleteRemovesFileKeysAndSnapshot) {
    LogCapture log;
    Store store(root_);
    store.deleteSaveFile();  // nothing there yet: not an error
    store.setFlag("Gotmatch");
    // Together with the wait after the snapshot this gives two writes, hence a previous copy.
    // Without one the test could not show that deleting removes that file as well.
    store.waitForWrites();
    store.saveSnapshot({{"Room1", true}});
    store.waitForWrites();
    ASSERT_TRUE(fs::exists(root_ / "SaveFile.previous"));
    store.deleteSaveFile();
    store.waitForWrites();
    EXPECT_FALSE(store.hasKey("Gotmatch"));
    EXPECT_TRUE(store.snapshot().empty());
    EXPECT_FALSE(fs::exists(store.filePath()));
    // The previous copy goes too, or the next start would bring the old game back.
    EXPECT_TRUE(namesIn(root_).empty());
    EXPECT_FALSE(Store(root_).hasKey("Gotmatch"));

    // The store that deleted the game stays usable. Its next write must hold NewGame alone, with
    // no flag or snapshot left over in memory from the old game.
    store.setFlag("NewGame");
    Store again(root_);
    EXPECT_EQ(Store::readFlagsOnDisk(again.filePath()), (Flags{{"NewGame", true}}));
    EXPECT_TRUE(again.snapshot().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ProgressStore, DamagedFileIsMovedAsideAndPlayStartsFresh) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the logged reason
    };
    // The truncated case cuts nine bytes off this, the tail 1":true}}, so the text stops inside
    // the key "Room1" and is no longer JSON.
    const std::string valid = R"({"format":1,"flags":{"Gotmatch":true},"snapshot":{"Room1":true}})";
    // Most cases use format 1, which loads without a check line, so the reason logged is the fault
    // in the structure and not a missing checksum. The garbage case passes its length, 14, because
    // the bytes hold a NUL at which a plain C string would end.
    const Case cases[] = {
        {"garbage", std::string("\x7f" "ELF\0\xff\x01garbage", 14), "not JSON"},
        {"empty", "", "file is empty"},
        {"array", R"([{"Gotmatch":true}])", "top level is array"},
        {"non-bool flag", R"({"format":1,"flags":{"Gotmatch":1},"snapshot":{}})", "flag \"Gotmatch\" is number"},
        {"non-bool snapshot", R"({"format":1,"flags":{},"snapshot":{"Room1":"yes"}})", "\"Room1\" is string"},
        {"truncated", valid.substr(0, valid.size() - 9), "not JSON"},
        {"other format", R"({"format":3,"flags":{"Gotmatch":true},"snapshot":{}})", "\"format\" is 3"},
        {"number out of range", R"({"format":1,"flags":{"Gotmatch":true},"snapshot":{},"n":1e999})", "not JSON"},
        {"current format without its check line", R"({"format":2,"flags":{"Gotmatch":true},"snapshot":{}})",
         "check line is missing"},
        {"checksum mismatch", "{\"format\":2,\"flags\":{\"Fotmatch\":true},\"snapshot\":{}}\ncheck 00000000\n",
         "checksum does not match"},
        {"flags missing", R"({"format":1,"snapshot":{}})", "\"flags\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so the numbering of files set aside starts at 1 in each.
        const fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        const fs::path file = dir / "SaveFile";
        const fs::path aside1 = dir / "SaveFile.damaged-1";
        writeBytes(file, c.bytes);

        LogCapture log;
        Store store(dir);
        EXPECT_FALSE(store.hasKey("Gotmatch"));
        EXPECT_TRUE(store.snapshot().empty());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readBytes(aside1), c.bytes);
        const auto errors = errorsIn(log);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match at the very start only, so this means "begins with". The
        // tests below use it the same way.
        EXPECT_EQ(errors[0].rfind("Save file " + file.string() + " is damaged (", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved aside to " + aside1.string()), std::string::npos) << errors[0];

        // Play goes on with a new file; the damaged one is left alone.
        store.setFlag("Fresh");
        EXPECT_EQ(Store::readFlagsOnDisk(file), (Flags{{"Fresh", true}}));

        // A second damaged file takes the next free name.
        writeBytes(file, "{\"format\":1,");
        log.clear();
        // Just one save was made since the damaged file was moved, so there is no previous copy to
        // fall back on. That is why Fresh is gone and one error is logged. The new damaged file
        // becomes damaged-2, and damaged-1 keeps its bytes.
        Store second(dir);
        EXPECT_FALSE(second.hasKey("Fresh"));
        EXPECT_EQ(readBytes(aside1), c.bytes);
        EXPECT_EQ(readBytes(dir / "SaveFile.damaged-2"), "{\"format\":1,");
        ASSERT_EQ(errorsIn(log).size(), 1u);
        EXPECT_NE(errorsIn(log)[0].find("moved aside to " + (dir / "SaveFile.damaged-2").string()),
                  std::string::npos);
    }
}

TEST_F(ProgressStore, FailedWriteIsLoggedKeptInMemoryAndRetriedInFull) {
    struct Fault {
        const char* name;
        std::function<void(const fs::path& dir)> inject;
        std::function<void(const fs::path& dir)> fix;
        bool oldFileStays;  // whether the last good file is still readable meanwhile
    };
    // Lives outside the table because one lambda switches the limit on and another switches it
    // off. If the test leaves early, its destructor still restores the limit. With 16 bytes a
    // write can get no further than {"format":2,"fla, well short of a whole save.
    std::optional<FileSizeLimit> limit;
    const Fault faults[] = {
        {"folder replaced by a regular file",
         [](const fs::path& dir) {
             fs::remove_all(dir);
             writeBytes(dir, "not a folder");
         },
         [](const fs::path& dir) { fs::remove(dir); },  // the store makes it again
         false},
        {"write cut short (file size limit)", [&](const fs::path&) { limit.emplace(16); },
         [&](const fs::path&) { limit.reset(); }, true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        const fs::path dir = root_ / "data";
        Store store(dir);
        store.setFlag("Before");
        store.saveSnapshot({{"Room1", true}});
        store.waitForWrites();

        LogCapture log;
        f.inject(dir);
        store.setFlag("During");
        // The write has to have failed before the fault is taken away; otherwise it could still
        // succeed and nothing would be tested.
        store.waitForWrites();
        f.fix(dir);  // before asserting: a size limit would also stop gtest's own output

        EXPECT_TRUE(store.readFlag("During", false));
        const auto errors = errorsIn(log);
        ASSERT_EQ(errors.size(), 1u);
        const std::string prefix = "Could not write save file " + (dir / "SaveFile").string() + ": ";
        EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
        EXPECT_GT(errors[0].size(), prefix.size()) << "no reason given";
        if (f.oldFileStays) {
            EXPECT_EQ(Store::readFlagsOnDisk(dir / "SaveFile"), (Flags{{"Before", true}}));
            EXPECT_EQ(namesIn(dir), kSaveAndPrevious);  // temp file removed
        }

        log.clear();
        // This write must also bring During to disk, since a save holds the whole state and not
        // just the latest change. The failed step therefore needs no retry of its own, and the
        // snapshot from before the fault is there again too.
        store.setFlag("After");
        EXPECT_TRUE(log.lines().empty()) << log.texts().front();
        Store again(dir);
        EXPECT_EQ(Store::readFlagsOnDisk(dir / "SaveFile"),
                  (Flags{{"After", true}, {"Before", true}, {"During", true}}));
        EXPECT_EQ(again.snapshot(), (Flags{{"Room1", true}}));
        for (const auto& name : namesIn(dir)) EXPECT_TRUE(name == "SaveFile" || name == "SaveFile.previous") << name;
        // Both faults use the same folder name, so the next round needs it gone to start without a
        // save.
        fs::remove_all(dir);
    }
}

// A writer killed once its store says the flag is written must not lose it.
TEST_F(ProgressStore, FlagSurvivesKillingTheWriter) {
    const char* writer = std::getenv("WARDROBE_KILL_WRITER");
    if (writer == nullptr || *writer == '\0') GTEST_SKIP() << "WARDROBE_KILL_WRITER is not set";

    // Grows by one flag per round, and each round checks the whole list again, so a later kill
    // that loses an earlier flag is caught as well. The twentieth round checks twenty flags.
    std::vector<std::string> written;
    for (int round = 0; round < 20; ++round) {
        const std::string flag = "Round" + std::to_string(round);
        SCOPED_TRACE(flag);
        int out[2];
        // O_CLOEXEC closes both pipe ends in the helper at exec, while the copy that dup2 puts on
        // its stdout stays open. Once the parent has closed its own write end, a helper that dies
        // gives end of file here instead of a read that blocks.
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
            ::dup2(out[1], STDOUT_FILENO);
            ::execl(writer, writer, root_.c_str(), flag.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);

        std::string said;
        // One read may return part of the line, so reading goes on until the newline. A timeout of
        // 20 seconds, an error or end of file leaves `said` incomplete, and the comparison further
        // down fails the round.
        while (said.find('\n') == std::string::npos) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) break;  // a hung helper fails the round, not the run
            char buf[256];
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        ::kill(pid, SIGKILL);
        int status = 0;
        // The helper is reaped before its answer is checked, so a failed check leaves no zombie
        // behind.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(said, "written\n");
        // The helper pauses for good after its answer, so SIGKILL is the expected end. One that
        // exited in some other way would say nothing about surviving a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "helper exited by itself";

        written.push_back(flag);
        LogCapture log;
        Store reopened(root_);
        EXPECT_TRUE(log.lines().empty());
        for (const std::string& f : written) EXPECT_TRUE(reopened.readFlag(f, false)) << f;
    }
    EXPECT_EQ(namesIn(root_), kSaveAndPrevious);
}

// Writes a save through the store: SaveFile holds every flag, the previous
// copy all but the last.
void writeSave(const fs::path& dir, const std::vector<std::string>& flags) {
    // If the folder already has a save, the store starts from it and the flags are added to what
    // is there.
    Store store(dir);
    for (const auto& f : flags) {
        store.setFlag(f);
        // One write per flag: for Gotmatch then Gotallnails, the first save becomes the previous
        // copy when the second is written. With a single flag there is no previous copy.
        store.waitForWrites();
    }
}

// The XOR changes one bit and keeps the file's length, so nothing but the contents can give the
// damage away.
void flipBit(const fs::path& file, std::size_t byte, int bit) {
    std::string bytes = readBytes(file);
    bytes.at(byte) = static_cast<char>(bytes[byte] ^ (1 << bit));
    writeBytes(file, bytes);
}

TEST_F(ProgressStore, DamagedSaveGivesWayToThePreviousCopy) {
    writeSave(root_, {"Gotmatch", "Gotallnails"});
    const fs::path file = root_ / "SaveFile";
    const fs::path previous = root_ / "SaveFile.previous";
    const std::string previousBytes = readBytes(previous);
    // "Gotallnails" becomes "Fotallnails": without a checksum this loaded silently.
    const std::string before = readBytes(file);
    // Flipping bit 0 turns G (0x47) into F (0x46). The file is still well-formed JSON with a
    // boolean flag, so the check line alone can tell that it was damaged.
    flipBit(file, before.find("Gotallnails"), 0);
    const std::string flipped = readBytes(file);

    LogCapture log;
    Store store(root_);
    EXPECT_TRUE(store.hasKey("Gotmatch"));
    EXPECT_FALSE(store.hasKey("Gotallnails"));
    EXPECT_FALSE(store.hasKey("Fotallnails"));
    ASSERT_EQ(errorsIn(log).size(), 1u);
    const std::string e = errorsIn(log)[0];
    EXPECT_NE(e.find("checksum does not match"), std::string::npos) << e;
    EXPECT_NE(e.find("moved aside to " + (root_ / "SaveFile.damaged-1").string()), std::string::npos) << e;
    EXPECT_NE(e.find("loaded the previous copy " + previous.string()), std::string::npos) << e;
    EXPECT_EQ(readBytes(root_ / "SaveFile.damaged-1"), flipped);

    // The previous copy stays as it is until a good file has replaced the damaged one.
    store.setFlag("Gotcat");
    EXPECT_EQ(readBytes(previous), previousBytes);
    EXPECT_EQ(Store::readFlagsOnDisk(file), (Flags{{"Gotcat", true}, {"Gotmatch", true}}));
    // Now there is a good SaveFile to keep, so this second write moves the previous copy forward:
    // it holds Gotcat and Gotmatch, the state just before Gotcoin.
    store.setFlag("Gotcoin");
    EXPECT_EQ(Store::readFlagsOnDisk(previous), (Flags{{"Gotcat", true}, {"Gotmatch", true}}));
    EXPECT_EQ(errorsIn(log).size(), 1u);

    // Killed before the first write after setting it aside: the previous copy is the game.
    fs::remove(file);
    log.clear();
    Store again(root_);
    EXPECT_TRUE(again.hasKey("Gotcat"));
    // A missing SaveFile is normal in a new folder and logs nothing. Here it is an error because a
    // previous copy exists, which means that a game was there; the player goes on without Gotcoin.
    ASSERT_EQ(errorsIn(log).size(), 1u);
    EXPECT_NE(errorsIn(log)[0].find("is missing; loaded the previous copy"), std::string::npos) << errorsIn(log)[0];

    // Both damaged: both set aside, a fresh game.
    writeSave(root_, {"Gotmatch", "Gotcat"});
    // Byte 3 is the o of "format" (0x6f); flipping bit 2 makes it k (0x6b), so the format key
    // itself is gone.
    flipBit(file, 3, 2);
    flipBit(previous, 3, 2);
    log.clear();
    Store fresh(root_);
    EXPECT_FALSE(fresh.hasKey("Gotmatch"));
    // Both files are reported in a single error. SaveFile goes to damaged-2 since damaged-1 is
    // taken from the first part of the test, while the previous copy has a numbering of its own
    // and starts at 1.
    ASSERT_EQ(errorsIn(log).size(), 1u);
    EXPECT_NE(errorsIn(log)[0].find("the previous copy is damaged too"), std::string::npos) << errorsIn(log)[0];
    EXPECT_TRUE(fs::exists(root_ / "SaveFile.damaged-2"));
    EXPECT_TRUE(fs::exists(root_ / "SaveFile.previous.damaged-1"));
}

// Lets no new file be opened, the way a process at its limit of open files is.
class NoFreeFileDescriptors {
public:
    // dup returns the lowest free descriptor, and a new descriptor must be below the soft limit.
    // With 0 to 4 open it returns 5, and a limit of 5 leaves no number to hand out, so opening
    // fails with EMFILE. Files that are already open go on working.
    NoFreeFileDescriptors() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit lower = saved_;
        lower.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lower);
    }
    ~NoFreeFileDescriptors() { setrlimit(RLIMIT_NOFILE, &saved_); }
    NoFreeFileDescriptors(const NoFreeFileDescriptors&) = delete;
    NoFreeFileDescriptors& operator=(const NoFreeFileDescriptors&) = delete;

private:
    rlimit saved_{};
};

TEST_F(ProgressStore, ReadErrorIsNotDamageAndNothingIsWrittenOverTheFile) {
    writeSave(root_, {"Gotmatch", "Gotcat"});
    const fs::path file = root_ / "SaveFile";
    // Contents and names are read before the limit is set, because reading them needs descriptors
    // too.
    const std::string good = readBytes(file);
    const auto names = namesIn(root_);

    LogCapture log;
    {
        // Held in an optional so that the limit can be lifted while the store lives on. It has to
        // be lifted before the checks below, which open files themselves.
        std::optional<NoFreeFileDescriptors> full;
        full.emplace();
        Store store(root_);
        store.setFlag("During");
        store.waitForWrites();
        full.reset();
        EXPECT_FALSE(store.hasKey("Gotmatch"));  // nothing could be read, not even the previous copy
        // The store must not save while it doesn't know what the file holds: writing its own
        // state, During alone, would wipe out Gotmatch and Gotcat.
        EXPECT_FALSE(store.saving());
        EXPECT_EQ(readBytes(file), good);
        EXPECT_EQ(namesIn(root_), names);  // nothing moved aside
        const auto errors = errorsIn(log);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].rfind("Could not read save file " + file.string() + " (opening", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("Too many open files"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("playing on without saving over it"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[1].rfind("Not saving to " + file.string(), 0), 0u) << errors[1];

        // Once it reads again, what it holds and what was set since are saved together.
        store.setFlag("After");
        store.waitForWrites();
        EXPECT_TRUE(store.saving());
        EXPECT_TRUE(store.hasKey("Gotmatch"));
        // Still the two errors from before, one for the failed read and one for not saving.
        // Recovering adds none.
        EXPECT_EQ(errorsIn(log).size(), 2u);
    }
    EXPECT_EQ(Store::readFlagsOnDisk(file),
              (Flags{{"After", true}, {"During", true}, {"Gotcat", true}, {"Gotmatch", true}}));

    // A save file that is a folder cannot be read: left as it is, never replaced.
    const fs::path other = root_ / "other";
    fs::create_directories(other / "SaveFile");
    log.clear();
    Store store(other);
    store.setFlag("During");
    store.waitForWrites();
    EXPECT_TRUE(fs::is_directory(other / "SaveFile"));
    // Neither a temp file nor a previous copy nor a file set aside: a save that can't be read
    // leaves the folder exactly as it was.
    EXPECT_EQ(namesIn(other), std::vector<std::string>{"SaveFile"});
    ASSERT_EQ(errorsIn(log).size(), 2u);
    EXPECT_NE(errorsIn(log)[0].find("it is a folder, not a regular file"), std::string::npos) << errorsIn(log)[0];
}

TEST_F(ProgressStore, ASaveFileItHasNotReadIsReadBeforeAnyWrite) {
    Store store(root_);  // nothing there at start
    writeSave(root_ / "elsewhere", {"Gotmatch"});
    // The file appears after the store has looked and found nothing. Saving from memory alone
    // would replace it with Gotcat only; read first, it gives both flags.
    fs::copy_file(root_ / "elsewhere" / "SaveFile", root_ / "SaveFile");
    LogCapture log;
    store.setFlag("Gotcat");
    EXPECT_TRUE(errorsIn(log).empty()) << errorsIn(log).front();
    EXPECT_EQ(Store::readFlagsOnDisk(root_ / "SaveFile"), (Flags{{"Gotcat", true}, {"Gotmatch", true}}));
}

TEST_F(ProgressStore, SaveOfTheFormerFormatLoadsAndIsRewrittenWithAChecksum) {
    const std::string legacy = R"({"format":1,"flags":{"Gotmatch":true},"snapshot":{"Room1":true}})" "\n";
    writeBytes(root_ / "SaveFile", legacy);
    LogCapture log;
    Store store(root_);
    EXPECT_TRUE(store.hasKey("Gotmatch"));
    EXPECT_EQ(store.snapshot(), (Flags{{"Room1", true}}));
    store.setFlag("Gotcat");
    EXPECT_TRUE(log.lines().empty());
    const std::string now = readBytes(root_ / "SaveFile");
    EXPECT_EQ(now.rfind("{\"format\":2,", 0), 0u) << now;
    EXPECT_NE(now.find("\ncheck "), std::string::npos) << now;
    // The previous copy has the very bytes of the old file, not a re-encoded form, so it is still
    // format 1 without a check line.
    EXPECT_EQ(readBytes(root_ / "SaveFile.previous"), legacy);
}

TEST_F(ProgressStore, LeftoverTempFilesAreRemovedAtStart) {
    writeSave(root_, {"Gotmatch"});
    // The first three follow the naming of the store's temp files and must go. The last merely
    // looks temporary and belongs to someone else, so it must stay.
    for (const char* name : {".SaveFile.tmp-a1B2c3", ".SaveFile.tmp-link-12-3", ".SaveFile.previous.tmp-x9Y8z7", "notes.tmp"})
        writeBytes(root_ / name, "left by a kill");
    Store store(root_);
    EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"SaveFile", "notes.tmp"}));
    EXPECT_TRUE(store.hasKey("Gotmatch"));
}

TEST(SaveFormat, EveryBitFlipByteChangeAndCutIsRejected) {
    engine::SaveContents real;
    // 7919 shares no factor with 1000, so the 75 names are all different, and they come in
    // scattered order: Got0, Got919, Got838 and so on.
    for (int i = 0; i < 75; ++i) real.flags["Got" + std::to_string(i * 7919 % 1000)] = true;
    for (int i = 0; i < 40; ++i) real.snapshot["Object" + std::to_string(i)] = i % 3 == 0;
    const std::string bytes = engine::encodeSave(real);
    std::string problem;
    ASSERT_EQ(engine::decodeSave(bytes, problem), real) << problem;

    std::size_t silent = 0;
    std::size_t tried = 0;
    auto check = [&](const std::string& variant) {
        ++tried;
        std::string why;
        const auto got = engine::decodeSave(variant, why);
        // Counts a variant that decodes without complaint to something else, which is the harm a
        // checksum is there to stop. One that still decodes to the same contents would not count.
        // Counting keeps a bad run to one message instead of thousands.
        if (got && *got != real) {
            ++silent;
        }
        if (!got) {
            EXPECT_FALSE(why.empty());
        }
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string v = bytes;
        for (int bit = 0; bit < 8; ++bit) {
            // Computed from the untouched byte each time, so a variant differs from the real file
            // in one bit and the flips don't add up.
            v[i] = static_cast<char>(bytes[i] ^ (1 << bit));
            check(v);
        }
        for (int value : {0x00, 0x20, 0x31, 0x7b, 0xff}) {
            v[i] = static_cast<char>(value);
            // Skips a value the byte already has, since that would be the unchanged file and not a
            // variant.
            if (v[i] != bytes[i]) check(v);
        }
    }
    // Tries each shorter length from the empty file up to one that lacks just the last byte. The
    // full length is left out because it is the valid file.
    for (std::size_t n = 0; n < bytes.size(); ++n) check(bytes.substr(0, n));
    EXPECT_EQ(silent, 0u) << "of " << tried;
}

TEST_F(DurableFile, ReplacesTheWholeFileAndLeavesNoTempFile) {
    const fs::path file = root_ / "target";
    ASSERT_TRUE(writeFileDurably(file, "a longer first version\n"));
    // The second text is much shorter than the first, so writing over the old bytes without
    // cutting the file would leave the tail of the first version.
    const FileResult second = writeFileDurably(file, "v2");
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(readBytes(file), "v2");
    EXPECT_EQ(namesIn(root_), std::vector<std::string>{"target"});

    const ReadResult read = readWholeFile(file);
    EXPECT_EQ(read.status, ReadResult::Status::Ok);
    EXPECT_EQ(read.bytes, "v2");
    // Missing and Failed must stay apart: the store starts a new game when there is no file, but
    // refuses to save over one that it could not read.
    EXPECT_EQ(readWholeFile(root_ / "missing").status, ReadResult::Status::Missing);
    EXPECT_EQ(readWholeFile(root_).status, ReadResult::Status::Failed);  // a folder is not a file
}

TEST_F(DurableFile, FailureNamesTheStepAndReasonAndCleansUp) {
    const fs::path file = root_ / "target";
    writeBytes(file, "old");

    FileResult cut;
    {
        // The scope ends before the checks so that the limit can't stop gtest's own output. Four
        // of the 25 bytes fit, which means the failure comes after the temp file has been created.
        const FileSizeLimit limit(4);
        cut = writeFileDurably(file, "much more than four bytes");
    }
    EXPECT_FALSE(cut);
    EXPECT_EQ(cut.errorNumber, EFBIG);
    EXPECT_NE(cut.error.find("writing " + (root_ / ".target.tmp-").string()), std::string::npos) << cut.error;
    EXPECT_NE(cut.error.find("File too large"), std::string::npos) << cut.error;
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_EQ(namesIn(root_), std::vector<std::string>{"target"});

    // This function does not create a missing folder, unlike a write through the store, so the
    // error comes at the first step and carries ENOENT.
    const FileResult noFolder = writeFileDurably(root_ / "gone" / "target", "x");
    EXPECT_FALSE(noFolder);
    EXPECT_EQ(noFolder.errorNumber, ENOENT);
    EXPECT_NE(noFolder.error.find("creating temp file"), std::string::npos) << noFolder.error;
}

}  // namespace
