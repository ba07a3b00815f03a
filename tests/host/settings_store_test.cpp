// The SQLite settings store: values come back as they were set, across reopening and across a
// killed process; a damaged file is reported, kept aside and replaced by a fresh store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <limits>
#include <regex>
#include <thread>

#include "host/data_folder.h"
#include "host/log.h"
#include "host/settings_move_aside.h"
#include "host/settings_store.h"
#include "host/world.h"
#include "testkit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files that were moved aside in a data folder.
std::vector<fs::path> damagedFiles(const testkit::TempFolder& dir) {
    static const std::regex name(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.folder()))
        if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
    return out;
}

void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

}  // namespace

// --- values ----------------------------------------------------------------------------------

TEST(SettingsStore, ValuesOfEveryTypeComeBackAfterReopening) {
    struct IntCase {
        const char* key;
        std::int32_t value;
    };
    struct FloatCase {
        const char* key;
        float value;
    };
    struct StringCase {
        const char* key;
        std::string value;
    };
    const IntCase ints[] = {{"PlayerMoney", 120}, {"zero", 0}, {"negative", -15},
                            {"min", std::numeric_limits<std::int32_t>::min()},
                            {"max", std::numeric_limits<std::int32_t>::max()}};
    const FloatCase floats[] = {{"Level-1", 37.52f}, {"tiny", 1e-30f}, {"negative", -0.35f}, {"huge", 3.0e38f}};
    const StringCase strings[] = {{"gameMode", "CAREER"}, {"empty", ""}, {"unicode", "汉字 and ümlauts"},
                                  {"nul", std::string("a\0b", 3)}, {"long", std::string(100000, 'x')}};
    testkit::TempFolder dir;
    {
        auto store = host::openSettingsStore(dir.path());
        for (auto& c : ints) store->setInt(std::string("i.") + c.key, c.value);
        for (auto& c : floats) store->setFloat(std::string("f.") + c.key, c.value);
        for (auto& c : strings) store->setString(std::string("s.") + c.key, c.value);
    }
    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path());
    for (auto& c : ints) EXPECT_EQ(store->getInt(std::string("i.") + c.key, 7), c.value) << c.key;
    for (auto& c : floats) EXPECT_EQ(store->getFloat(std::string("f.") + c.key, 7), c.value) << c.key;
    for (auto& c : strings) EXPECT_EQ(store->getString(std::string("s.") + c.key, "?"), c.value) << c.key;
    EXPECT_TRUE(logs.entries().empty());
}

TEST(SettingsStore, SettingAgainReplacesTheValue) {
    testkit::TempFolder dir;
    auto store = host::openSettingsStore(dir.path());
    store->setInt("PlayerMoney", 10);
    store->setInt("PlayerMoney", 30);
    store->setString("gameMode", "FREEPLAY");
    store->setString("gameMode", "CAREER");
    EXPECT_EQ(store->getInt("PlayerMoney"), 30);
    EXPECT_EQ(store->getString("gameMode"), "CAREER");
}

TEST(SettingsStore, AbsentKeysGiveTheDefault) {
    testkit::TempFolder dir;
    auto store = host::openSettingsStore(dir.path());
    EXPECT_FALSE(store->hasKey("userLevelAdvance"));
    EXPECT_EQ(store->getInt("userLevelAdvance"), 0);
    EXPECT_EQ(store->getInt("userLevelAdvance", 4), 4);
    EXPECT_EQ(store->getFloat("Level-3"), 0.0f);
    EXPECT_EQ(store->getFloat("Level-3", 90.5f), 90.5f);
    EXPECT_EQ(store->getString("gameMode"), "");
    EXPECT_EQ(store->getString("gameMode", "FREEPLAY"), "FREEPLAY");
}

TEST(SettingsStore, HasKeyOnceSetWhateverTheType) {
    testkit::TempFolder dir;
    auto store = host::openSettingsStore(dir.path());
    store->setInt("a", 0);
    store->setFloat("b", 0);
    store->setString("c", "");
    EXPECT_TRUE(store->hasKey("a"));
    EXPECT_TRUE(store->hasKey("b"));
    EXPECT_TRUE(store->hasKey("c"));
    EXPECT_FALSE(store->hasKey("A"));  // keys are case-sensitive
}

TEST(SettingsStore, ReadingWithAnotherTypeGivesTheDefaultAndAWarning) {
    testkit::TempFolder dir;
    auto store = host::openSettingsStore(dir.path());
    store->setInt("anInt", 5);
    store->setFloat("aFloat", 2.5f);
    store->setString("aString", "text");

    host::LogCapture logs;
    EXPECT_EQ(store->getFloat("anInt", -1), -1);
    EXPECT_EQ(store->getString("anInt", "fallback"), "fallback");
    EXPECT_EQ(store->getInt("aFloat", -1), -1);
    EXPECT_EQ(store->getString("aFloat"), "");
    EXPECT_EQ(store->getInt("aString"), 0);
    EXPECT_EQ(store->getFloat("aString", 9), 9);
    ASSERT_EQ(logs.entries().size(), 6u);
    for (auto& e : logs.entries()) EXPECT_EQ(e.level, host::LogLevel::Warning);
    EXPECT_TRUE(logs.contains("settings key 'anInt' read as float but holds int"));
    EXPECT_TRUE(logs.contains("settings key 'aString' read as int but holds string"));
    EXPECT_EQ(store->getInt("anInt"), 5);  // the value itself is untouched
}

// An int another program wrote beyond 32 bits is read as the nearest limit with a warning; the
// store is not thrown away for it, and the other values stay.
TEST(SettingsStore, AnIntBeyondThirtyTwoBitsIsClampedWithAWarning) {
    testkit::TempFolder dir;
    {
        auto store = host::openSettingsStore(dir.path());
        store->setInt("PlayerMoney", 5);
        store->setInt("Other", 7);
    }
    runSql(dir.path("settings.db"), "UPDATE settings SET value = 9000000000 WHERE key = 'PlayerMoney';");
    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path());
    EXPECT_TRUE(damagedFiles(dir).empty());
    EXPECT_EQ(store->getInt("PlayerMoney"), 2147483647);
    EXPECT_TRUE(logs.contains("settings key 'PlayerMoney' holds 9000000000, outside the int range; read as 2147483647"));
    EXPECT_EQ(logs.entries().back().level, host::LogLevel::Warning);
    EXPECT_EQ(store->getInt("Other"), 7);
    runSql(dir.path("settings.db"), "UPDATE settings SET value = -9000000000 WHERE key = 'Other';");
    EXPECT_EQ(store->getInt("Other"), -2147483647 - 1);
}

TEST(SettingsStore, KeysThatLookLikeSqlAreJustKeys) {
    const std::string keys[] = {"'; DROP TABLE settings; --", "Robert'); DELETE FROM settings; --", "a\"b",
                                "%", "_", "key = ?1", "", std::string("nul\0key", 7)};
    testkit::TempFolder dir;
    {
        auto store = host::openSettingsStore(dir.path());
        int n = 0;
        for (auto& k : keys) store->setInt(k, ++n);
        EXPECT_FALSE(store->hasKey("anything"));  // '%' and '_' are not patterns
    }
    auto store = host::openSettingsStore(dir.path());
    int n = 0;
    for (auto& k : keys) EXPECT_EQ(store->getInt(k, -1), ++n) << k;
    EXPECT_FALSE(store->hasKey("nul"));
}

// --- durability ------------------------------------------------------------------------------

TEST(SettingsStore, AValueSurvivesAKillRightAfterItsSetReturns) {
    testkit::TempFolder dir;
    {
        auto store = host::openSettingsStore(dir.path());
        store->setInt("PlayerMoney", 1);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No clean-up of any kind may run: the kill comes the instant the set has returned.
        auto store = host::openSettingsStore(dir.path());
        store->setInt("PlayerMoney", 500);
        store->setFloat("Level-2", 41.25f);
        store->setString("gameMode", "CAREER");
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path());
    EXPECT_EQ(store->getInt("PlayerMoney"), 500);
    EXPECT_EQ(store->getFloat("Level-2"), 41.25f);
    EXPECT_EQ(store->getString("gameMode"), "CAREER");
    EXPECT_TRUE(logs.entries().empty());
    EXPECT_TRUE(damagedFiles(dir).empty());
}

// Two copies of the game started at once on a new data folder both find an empty file; the one
// that comes second must take the other's new table as it is, not as damage to move aside.
TEST(SettingsStore, ProgramsOpeningANewStoreAtOnceShareIt) {
    testkit::TempFolder dir;
    constexpr int kPrograms = 4;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char start;
            if (read(go[0], &start, 1) != 1) _exit(4);
            host::LogCapture logs;
            auto store = host::openSettingsStore(dir.path());
            store->setInt("program-" + std::to_string(i), i + 1);
            store.reset();
            for (auto& e : logs.entries()) std::fprintf(stderr, "program %d: %s\n", i, e.message.c_str());
            _exit(logs.entries().empty() ? 0 : 5);
        }
        children.push_back(child);
    }
    close(go[0]);
    const std::string starts(kPrograms, 'x');
    ASSERT_EQ(write(go[1], starts.data(), starts.size()), ssize_t(starts.size()));
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program logged a problem: " << status;
    }
    EXPECT_TRUE(damagedFiles(dir).empty());
    auto store = host::openSettingsStore(dir.path());
    for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(store->getInt("program-" + std::to_string(i)), i + 1);
}

// Every batch sets all of its keys to the same number; a child doing batch after batch is
// killed at a random moment, again and again. Whatever moment the kill hits, the file holds one
// whole batch: never some keys of one and some of another.
TEST(SettingsStore, ABatchIsWrittenWholeOrNotAtAllWhateverMomentAKillComes) {
    testkit::TempFolder dir;
    constexpr int kKeys = 40;
    auto keyOf = [](int i) { return "batch-key-" + std::to_string(i); };
    std::int32_t highest = 0;
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = host::openSettingsStore(dir.path());
            for (std::int32_t n = store->getInt(keyOf(0)) + 1;; ++n) {
                host::SettingsBatch batch;
                for (int i = 0; i < kKeys; ++i) batch.setInt(keyOf(i), n);
                batch.setString("batch-padding", std::string(std::size_t(3000 + n % 5000), 'p'));
                store->setMany(batch);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + round * 17));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        host::LogCapture logs;
        auto store = host::openSettingsStore(dir.path());
        std::int32_t first = store->getInt(keyOf(0));
        for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store->getInt(keyOf(i)), first) << "round " << round << ", key " << i;
        EXPECT_GE(first, highest);
        highest = first;
        EXPECT_TRUE(logs.entries().empty()) << testing::PrintToString(logs.messages());
    }
    EXPECT_GT(highest, 0);
    EXPECT_TRUE(damagedFiles(dir).empty());
}

TEST(SettingsStore, ABatchKeepsTheLastValueOfAKeySetTwiceAndComesBackAfterReopening) {
    testkit::TempFolder dir;
    {
        auto store = host::openSettingsStore(dir.path());
        store->setMany(host::SettingsBatch().setInt("PlayerMoney", 5).setFloat("Level-1", 2.5f).setString("gameMode", "CAREER").setInt("PlayerMoney", 7));
        store->setMany(host::SettingsBatch());
    }
    auto store = host::openSettingsStore(dir.path());
    EXPECT_EQ(store->getInt("PlayerMoney"), 7);
    EXPECT_EQ(store->getFloat("Level-1"), 2.5f);
    EXPECT_EQ(store->getString("gameMode"), "CAREER");
    auto memory = host::makeMemorySettingsStore();
    memory->setMany(host::SettingsBatch().setInt("PlayerMoney", 5).setInt("PlayerMoney", 7));
    EXPECT_EQ(memory->getInt("PlayerMoney"), 7);
}

// The checkpoint worker must really fold the WAL back: a long session of sets may not grow it.
// The sets come with short pauses (play writes far less often): the WAL can only start over at
// a commit that finds every frame copied.
TEST(SettingsStore, TheWalStaysSmallOverALongSession) {
    testkit::TempFolder dir;
    auto store = host::openSettingsStore(dir.path());
    std::uintmax_t largest = 0;
    for (std::int32_t i = 0; i < 10000; ++i) {
        store->setInt("PlayerMoney", i);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (i % 50 == 0) {
            std::error_code ec;
            largest = std::max(largest, fs::file_size(dir.path("settings.db") + "-wal", ec));
        }
    }
    EXPECT_LT(largest, std::uintmax_t(6) << 20) << "the WAL reached " << largest << " bytes";
    EXPECT_EQ(store->getInt("PlayerMoney"), 9999);
}

// --- files that cannot be written now ------------------------------------------------------------

namespace {

// Runs fn in a child that has become the unprivileged user "nobody", so that file permissions
// apply even when the tests run as root. Returns the child's exit status (0: all held).
int asNobody(const std::function<int()>& fn) {
    pid_t child = fork();
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(fn());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// A check inside a child: prints what failed and gives the exit status to report.
int check(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "failed: %s\n", what);
    return ok ? 0 : 1;
}

}  // namespace

TEST(SettingsStore, AReadOnlyStoreIsReadLeftAloneAndKeepsNewValuesInMemory) {
    struct Case {
        const char* name;
        mode_t folder, file;
    };
    const Case cases[] = {{"read-only file and folder", 0755, 0644}, {"read-only file in an open folder", 0777, 0444}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempFolder dir;
        {
            auto store = host::openSettingsStore(dir.path());
            store->setMany(host::SettingsBatch().setInt("PlayerMoney", 120).setInt("shopItem-2", 1));
        }
        std::string before = readFile(dir.path("settings.db"));
        chmod(dir.path().c_str(), c.folder);
        chmod(dir.path("settings.db").c_str(), c.file);
        int status = asNobody([&] {
            if (access(dir.path("settings.db").c_str(), W_OK) == 0) return 50;  // cannot take the file's write permission away
            host::LogCapture logs;
            auto store = host::openSettingsStore(dir.path());
            int failed = check(store->getInt("PlayerMoney") == 120, "the old balance is read");
            failed += check(store->getInt("shopItem-2") == 1, "the old item is read");
            failed += check(!store->savingProblem().empty(), "the player is told");
            failed += check(logs.containsSubstring("cannot be written") && logs.containsSubstring("left as it is"),
                            "the log says so");
            failed += check(!logs.containsSubstring("damaged"), "nothing is called damaged");
            store->setInt("PlayerMoney", 95);
            failed += check(store->getInt("PlayerMoney") == 95, "a new value is kept in memory");
            return failed;
        });
        if (status == 50) GTEST_SKIP() << "file permissions do not apply here";
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(damagedFiles(dir).empty());
        EXPECT_TRUE(readFile(dir.path("settings.db")) == before);
        chmod(dir.path("settings.db").c_str(), 0644);
        host::LogCapture logs;
        EXPECT_EQ(host::openSettingsStore(dir.path())->getInt("PlayerMoney"), 120);
        EXPECT_TRUE(logs.entries().empty()) << testing::PrintToString(logs.messages());
    }
}

TEST(SettingsStore, AStoreLockedByAnotherProgramIsLeftAloneAndWrittenOnceTheLockGoes) {
    testkit::TempFolder dir;
    host::openSettingsStore(dir.path())->setInt("PlayerMoney", 120);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.path("settings.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path(), std::chrono::milliseconds(0));
    EXPECT_TRUE(logs.containsSubstring("in use by another program")) << testing::PrintToString(logs.messages());
    EXPECT_NE(store->savingProblem(), "");
    EXPECT_EQ(store->getInt("PlayerMoney"), 120);  // read while locked
    store->setMany(host::SettingsBatch().setInt("PlayerMoney", 60).setInt("shopItem-4", 1));
    EXPECT_EQ(store->getInt("PlayerMoney"), 60);

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(store->getInt("shopItem-4"), 1);  // this get retries and writes
    EXPECT_EQ(store->savingProblem(), "");
    EXPECT_TRUE(logs.containsSubstring("can be written again"));
    store.reset();
    EXPECT_TRUE(damagedFiles(dir).empty());
    auto reopened = host::openSettingsStore(dir.path());
    EXPECT_EQ(reopened->getInt("PlayerMoney"), 60);
    EXPECT_EQ(reopened->getInt("shopItem-4"), 1);
}

// Another program may switch the file to a rollback journal and hold it locked outright: no
// reader gets in. The values are still on disk, and the player sees them; what the game sets
// meanwhile is kept and written once the lock goes, also when that is only at the end.
TEST(SettingsStore, AStoreHeldInRollbackModeWithAnExclusiveLockIsStillReadAndWrittenWhenTheLockGoes) {
    testkit::TempFolder dir;
    host::openSettingsStore(dir.path())->setMany(host::SettingsBatch().setInt("PlayerMoney", 120).setInt("shopItem-1", 1));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.path("settings.db").c_str(), &holder), SQLITE_OK);
    // Its transaction is larger than its cache: changed pages reach the file before it commits.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA journal_mode = DELETE; PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = 2;"
                           " BEGIN EXCLUSIVE; UPDATE settings SET value = 999 WHERE key = 'PlayerMoney';"
                           " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                           " INSERT INTO settings SELECT 'filler-' || i, 'string', printf('%.200c', 'x') FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(fs::exists(dir.path("settings.db-journal")));

    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(store->savingProblem(), "Progress is not being saved: another program is using the save file");
    EXPECT_EQ(store->getInt("PlayerMoney"), 120) << "what was committed, not the other program's transaction";
    EXPECT_EQ(store->getInt("shopItem-1"), 1);
    EXPECT_FALSE(store->hasKey("filler-1"));
    store->setInt("PlayerMoney", 60);
    EXPECT_EQ(store->getInt("PlayerMoney"), 60);

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    store.reset();  // the lock went just before the end: written then
    EXPECT_TRUE(damagedFiles(dir).empty());
    auto reopened = host::openSettingsStore(dir.path());
    EXPECT_EQ(reopened->getInt("PlayerMoney"), 60);
    EXPECT_EQ(reopened->getInt("shopItem-1"), 1);
}

// A run killed before its values were folded into the file leaves them in the WAL; another
// program then holds the file locked outright. Read as an unchanging file it would show none
// of them: the player would start with nothing.
TEST(SettingsStore, AStoreLockedOutrightWithValuesStillInItsWalShowsThoseValues) {
    testkit::TempFolder dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = host::openSettingsStore(dir.path());
        store->setMany(host::SettingsBatch().setInt("PlayerMoney", 120).setInt("shopItem-2", 1));
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(dir.path("settings.db") + "-wal"));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.path("settings.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM settings;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    auto store = host::openSettingsStore(dir.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(store->savingProblem(), "Progress is not being saved: another program is using the save file");
    EXPECT_EQ(store->getInt("PlayerMoney"), 120);
    EXPECT_EQ(store->getInt("shopItem-2"), 1);
    store->setInt("PlayerMoney", 60);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    store.reset();
    auto reopened = host::openSettingsStore(dir.path());
    EXPECT_EQ(reopened->getInt("PlayerMoney"), 60);
    EXPECT_EQ(reopened->getInt("shopItem-2"), 1);
}

namespace {

// A small file system of its own that can be filled up; unmounted afterwards.
class SmallDisk {
public:
    explicit SmallDisk(const testkit::TempFolder& dir) : path_((dir.folder() / "disk").string()) {
        fs::create_directory(path_);
        mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string data() const { return path_ + "/data"; }
    // Takes every free block, then gives them back.
    void fill() {
        std::FILE* f = std::fopen((path_ + "/filler").c_str(), "wb");
        std::string block(4096, 'f');
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        if (f) std::fclose(f);
    }
    void free() { fs::remove(path_ + "/filler"); }

private:
    std::string path_;
    bool mounted_ = false;
};

// What the file itself holds, read past the store.
std::optional<long long> storedInt(const std::string& dbPath, const char* key) {
    sqlite3* db = nullptr;
    std::optional<long long> out;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(SettingsStore, AFullDiskLeavesTheFileAloneWritesNothingOfABatchAndSavesOnceThereIsRoom) {
    testkit::TempFolder dir;
    SmallDisk disk(dir);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    host::openSettingsStore(disk.data())->setMany(host::SettingsBatch().setInt("PlayerMoney", 100).setInt("shopItem-1", 0));

    {  // full at opening: the file is read as it is, not taken for damage
        disk.fill();
        host::LogCapture logs;
        auto store = host::openSettingsStore(disk.data(), std::chrono::milliseconds(0));
        EXPECT_EQ(store->getInt("PlayerMoney"), 100);
        EXPECT_FALSE(logs.containsSubstring("damaged")) << testing::PrintToString(logs.messages());
        disk.free();
    }

    host::LogCapture logs;
    auto store = host::openSettingsStore(disk.data(), std::chrono::milliseconds(0));
    disk.fill();
    // A purchase with a value too big for the space left: none of it reaches the file.
    store->setMany(host::SettingsBatch()
                       .setInt("PlayerMoney", 40)
                       .setString("receipt", std::string(600 * 1024, 'r'))
                       .setInt("shopItem-1", 1));
    EXPECT_EQ(storedInt(disk.data() + "/settings.db", "PlayerMoney"), 100);
    EXPECT_EQ(storedInt(disk.data() + "/settings.db", "shopItem-1"), 0);
    EXPECT_NE(store->savingProblem(), "");
    EXPECT_TRUE(logs.containsSubstring("will not be saved")) << testing::PrintToString(logs.messages());
    EXPECT_EQ(store->getInt("PlayerMoney"), 40);  // the game goes on with the new values
    EXPECT_EQ(store->getInt("shopItem-1"), 1);

    // Room again, but not for the receipt: still nothing of the purchase on disk.
    store->setString("receipt", "small");
    disk.free();
    EXPECT_EQ(store->getInt("shopItem-1"), 1);  // this get retries and writes
    EXPECT_EQ(store->savingProblem(), "");
    store.reset();
    auto reopened = host::openSettingsStore(disk.data());
    EXPECT_EQ(reopened->getInt("PlayerMoney"), 40);
    EXPECT_EQ(reopened->getInt("shopItem-1"), 1);
    EXPECT_EQ(reopened->getString("receipt"), "small");
    EXPECT_TRUE(damagedFiles(dir).empty());
}

// A statement refused in the middle of a batch (here by a trigger another program added to the
// open file) takes the whole batch back: nothing of it reaches the file, the values stay in
// memory, and once the file takes writes again the next save goes through. A batch left open
// after the refusal would keep the file's write lock and block every later save.
TEST(SettingsStore, AStatementRefusedInsideABatchTakesTheBatchBackAndLaterSavesGoThrough) {
    testkit::TempFolder dir;
    const std::string db = dir.path("settings.db");
    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path(), std::chrono::milliseconds(0));
    store->setInt("PlayerMoney", 100);
    runSql(db, "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'shopItem-1' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    store->setMany(host::SettingsBatch().setInt("PlayerMoney", 40).setInt("shopItem-1", 1));
    EXPECT_NE(store->savingProblem(), "");
    EXPECT_EQ(store->getInt("PlayerMoney"), 40);  // the game goes on with the new values
    EXPECT_EQ(storedInt(db, "PlayerMoney"), 100);
    EXPECT_EQ(storedInt(db, "shopItem-1"), std::nullopt);

    runSql(db, "DROP TRIGGER refuse");
    store->setInt("PlayerMoney", 30);
    EXPECT_EQ(store->savingProblem(), "") << testing::PrintToString(logs.messages());
    EXPECT_EQ(storedInt(db, "PlayerMoney"), 30);
    EXPECT_EQ(storedInt(db, "shopItem-1"), 1);
}

// --- damaged files -----------------------------------------------------------------------------

namespace {

// A store file with enough rows to span many pages, closed cleanly.
void makeBigStore(const testkit::TempFolder& dir) {
    auto store = host::openSettingsStore(dir.path());
    for (int i = 0; i < 400; ++i) store->setString("key-" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

struct Damage {
    const char* name;
    std::function<void(const testkit::TempFolder&)> apply;
    const char* reason;  // part of the logged message
};
// Test names (and ctest's list) show the damage, never the bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

const Damage kDamages[] = {
    {"garbage bytes", [](const testkit::TempFolder& d) { writeFile(d.path("settings.db"), std::string(5000, '\x5a') + "not a database"); },
     "file is not a database"},
    {"truncated to a partial header", [](const testkit::TempFolder& d) {
         makeBigStore(d);
         fs::resize_file(d.path("settings.db"), 60);
     }, "malformed"},
    {"truncated in the middle", [](const testkit::TempFolder& d) {
         makeBigStore(d);
         fs::resize_file(d.path("settings.db"), fs::file_size(d.path("settings.db")) / 2);
     }, ""},
    {"pages overwritten", [](const testkit::TempFolder& d) {
         makeBigStore(d);
         std::fstream f(d.path("settings.db"), std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096 * 3);
         f << std::string(4096 * 4, '\x7f');
     }, ""},
    {"another program's database", [](const testkit::TempFolder& d) { runSql(d.path("settings.db"), "CREATE TABLE scores (name, points);"); },
     "unknown schema version 0"},
    {"wrong columns", [](const testkit::TempFolder& d) {
         runSql(d.path("settings.db"), "CREATE TABLE settings (key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;");
     }, "expected columns"},
    {"a value that does not match its type", [](const testkit::TempFolder& d) {
         { auto store = host::openSettingsStore(d.path()); store->setInt("PlayerMoney", 5); }
         runSql(d.path("settings.db"), "UPDATE settings SET value = 'lots' WHERE key = 'PlayerMoney';");
     }, "rows whose value does not match their type"},
    {"a folder where the file should be", [](const testkit::TempFolder& d) { fs::create_directory(d.path("settings.db")); }, ""},
    // Found by fuzzing: a schema that looks right column by column but refuses every write.
    {"a changed check on the type", [](const testkit::TempFolder& d) {
         runSql(d.path("settings.db"), "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type = 'str'),"
                        " value NOT NULL) WITHOUT ROWID; PRAGMA user_version = 1;");
     }, "the schema is not the settings store's"},
    {"a trigger beside the table", [](const testkit::TempFolder& d) {
         { auto store = host::openSettingsStore(d.path()); store->setInt("PlayerMoney", 5); }
         runSql(d.path("settings.db"), "CREATE TRIGGER no BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
     }, "the schema is not the settings store's"},
    // Found by fuzzing: a header format version above 2 makes SQLite refuse every write.
    {"a header whose format version forbids writing", [](const testkit::TempFolder& d) {
         { auto store = host::openSettingsStore(d.path()); store->setInt("PlayerMoney", 5); }
         std::fstream f(d.path("settings.db"), std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(18);
         f << '\x28';
     }, "file format versions 40/"},
    // New files are linked into place whole, so an empty one was emptied by something else.
    {"an empty file", [](const testkit::TempFolder& d) { writeFile(d.path("settings.db"), ""); }, "the file is empty (0 bytes)"},
};

class DamagedStore : public testing::TestWithParam<Damage> {};

}  // namespace

TEST_P(DamagedStore, IsReportedMovedAsideAndReplacedByAFreshStore) {
    testkit::TempFolder dir;
    GetParam().apply(dir);
    std::string before = fs::is_regular_file(dir.path("settings.db")) ? readFile(dir.path("settings.db")) : std::string();

    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path());
    ASSERT_NE(store, nullptr);

    // Reported once, as an error naming the file and where it went.
    ASSERT_EQ(logs.entries().size(), 1u) << testing::PrintToString(logs.messages());
    const host::LogEntry& report = logs.entries()[0];
    EXPECT_EQ(report.level, host::LogLevel::Error);
    EXPECT_NE(report.message.find(dir.path("settings.db") + " is damaged"), std::string::npos) << report.message;
    EXPECT_NE(report.message.find(GetParam().reason), std::string::npos) << report.message;
    auto aside = damagedFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(report.message.find(aside[0].string()), std::string::npos) << report.message;
    if (!before.empty()) {
        EXPECT_TRUE(readFile(aside[0]) == before);  // kept byte for byte
    }

    // Nothing of the old file was read; the fresh store works and lasts.
    EXPECT_FALSE(store->hasKey("key-1"));
    EXPECT_FALSE(store->hasKey("PlayerMoney"));
    store->setInt("PlayerMoney", 25);
    EXPECT_EQ(store->getInt("PlayerMoney"), 25);
    store.reset();
    logs.clear();
    store = host::openSettingsStore(dir.path());
    EXPECT_EQ(store->getInt("PlayerMoney"), 25);
    EXPECT_TRUE(logs.entries().empty()) << testing::PrintToString(logs.messages());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStore, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& param) {
                             std::string n = param.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(SettingsStore, ALeftoverWalOfADamagedFileGoesAsideWithIt) {
    testkit::TempFolder dir;
    makeBigStore(dir);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // leaves a live -wal and -shm behind
        auto store = host::openSettingsStore(dir.path());
        store->setInt("PlayerMoney", 77);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(dir.path("settings.db") + "-wal"));
    {  // ruin pages of the main file that the WAL does not cover
        std::fstream f(dir.path("settings.db"), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096 * 4);
        f << std::string(4096 * 4, '\x7f');
    }

    host::LogCapture logs;
    auto store = host::openSettingsStore(dir.path());
    EXPECT_TRUE(logs.containsSubstring("is damaged"));
    auto aside = damagedFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::exists(aside[0].string() + "-wal"));
    EXPECT_FALSE(store->hasKey("PlayerMoney"));  // the fresh store did not replay the old WAL
}

namespace {
// A damaged store with a live WAL beside it (a run killed after setting PlayerMoney to 77).
void makeDamagedStoreWithLiveWal(const testkit::TempFolder& dir) {
    makeBigStore(dir);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = host::openSettingsStore(dir.path());
        store->setInt("PlayerMoney", 77);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(dir.path("settings.db") + "-wal"));
    std::fstream f(dir.path("settings.db"), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096 * 4);
    f << std::string(4096 * 4, '\x7f');
}
struct Stopped {};
}  // namespace

// A move aside is several renames; a run stopped between any two of them (here: by hand, as an
// older build could leave it, and after each rename of the move itself) leaves nothing that a
// fresh store would replay, and the next open puts the rest beside the file moved aside.
TEST(SettingsStore, AMoveAsideStoppedBetweenItsRenamesLeavesNothingAFreshStoreReplays) {
    for (int stopAfter = 0; stopAfter <= 3; ++stopAfter) {
        SCOPED_TRACE(stopAfter == 0 ? std::string("the file renamed by hand") : "stopped after rename " + std::to_string(stopAfter));
        testkit::TempFolder dir;
        makeDamagedStoreWithLiveWal(dir);
        std::string path = dir.path("settings.db");
        if (stopAfter == 0) {
            fs::rename(path, path + ".damaged-20260101-000000");
        } else {
            int renames = 0;
            try {
                host::settings_move_aside::moveAside(path, [&] {
                    if (++renames == stopAfter) throw Stopped{};
                });
            } catch (const Stopped&) {
            }
        }

        auto store = host::openSettingsStore(dir.path());
        EXPECT_FALSE(store->hasKey("PlayerMoney")) << "the old WAL was replayed";
        EXPECT_FALSE(store->hasKey("key-1"));
        store->setInt("PlayerMoney", 5);
        EXPECT_EQ(store->savingProblem(), "");
        store.reset();
        EXPECT_EQ(host::openSettingsStore(dir.path())->getInt("PlayerMoney"), 5);
        auto aside = damagedFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(fs::exists(aside[0].string() + "-wal")) << "the WAL went beside the file it belongs to";
    }
}

TEST(SettingsStore, TwoDamagedFilesInOneSecondAreBothKept) {
    testkit::TempFolder dir;
    for (int i = 0; i < 2; ++i) {
        writeFile(dir.path("settings.db"), "garbage " + std::to_string(i) + std::string(4000, '!'));
        host::LogCapture logs;
        host::openSettingsStore(dir.path());
    }
    auto aside = damagedFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(readFile(aside[0]) != readFile(aside[1]));
}

TEST(SettingsStore, AnUnusableDataFolderFallsBackToMemoryWithAnError) {
    testkit::TempFolder dir;
    std::string notAFolder = (dir.folder() / "plain-file").string();
    writeFile(notAFolder, "x");
    host::LogCapture logs;
    auto store = host::openSettingsStore(notAFolder);
    ASSERT_NE(store, nullptr);
    store->setInt("PlayerMoney", 3);
    EXPECT_EQ(store->getInt("PlayerMoney"), 3);
    ASSERT_EQ(logs.entries().size(), 1u);
    EXPECT_EQ(logs.entries()[0].level, host::LogLevel::Error);
    EXPECT_TRUE(logs.containsSubstring(notAFolder + "/settings.db"));
    EXPECT_TRUE(logs.containsSubstring("will not be saved"));
    // The player is told too: the world hands the store's sentence to the backends to show.
    host::World world(std::move(store));
    EXPECT_EQ(world.statusNotice(), "Progress is not being saved: the save file cannot be written");
    EXPECT_EQ(host::World(host::makeMemorySettingsStore()).statusNotice(), "");
}

TEST(SettingsStore, OpeningMakesTheDataFolder) {
    testkit::TempFolder dir;
    std::string nested = (dir.folder() / "a" / "b").string();
    host::openSettingsStore(nested)->setInt("x", 1);
    EXPECT_EQ(host::openSettingsStore(nested)->getInt("x"), 1);
}

// --- where the store lives -------------------------------------------------------------------------

namespace {
// Sets (or, with nullptr, clears) an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(SettingsStore, DataFolderComesFromTheEnvironmentInOrder) {
    testkit::TempFolder dir;
    std::string own = (dir.folder() / "own").string(), xdg = (dir.folder() / "xdg").string(),
                home = (dir.folder() / "home").string();
    struct Case {
        const char* ownDir;
        const char* xdgHome;
        std::string expected;
    };
    const Case cases[] = {
        {own.c_str(), xdg.c_str(), own},
        {nullptr, xdg.c_str(), xdg + "/stackserve"},
        {"", xdg.c_str(), xdg + "/stackserve"},
        {nullptr, nullptr, home + "/.local/share/stackserve"},
        {nullptr, "", home + "/.local/share/stackserve"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (auto& c : cases) {
        ScopedEnv a("STACKSERVE_DATA_DIR", c.ownDir), b("XDG_DATA_HOME", c.xdgHome);
        EXPECT_EQ(host::defaultDataDir(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }
}
