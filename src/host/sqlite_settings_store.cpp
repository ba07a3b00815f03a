// The settings store on SQLite: one table of (key, type, value) rows in dataDir/settings.db.
//
// Durability: every set is one small transaction in WAL mode with synchronous=NORMAL. When the
// commit returns, the new frame has been written to the WAL file, i.e. it is in the kernel's
// page cache: a crash or kill of the process loses nothing. A power cut or kernel crash may
// lose the last few seconds of sets (what the kernel had not written out yet), but never
// leaves a broken file: WAL frames carry checksums and a torn tail is ignored.
// synchronous=FULL would fsync on every set: milliseconds each (3 ms typical, 11 ms at the
// 99th percentile on a busy disk), a visible hitch in a 20 ms frame.
//
// Several values set together (setMany) are one transaction: a kill leaves all or none.
//
// Opening validates the whole file (integrity check, schema, every row's type) before a single
// value is handed out; a file that fails is moved aside, with its -wal and -shm, and a fresh
// store takes its place. A file that is good but cannot be written now (full disk, read-only,
// locked) stays where it is: its values are read, new ones are kept in memory and written out
// by a later attempt, and savingProblem() tells the player meanwhile.
#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "host/log.h"
#include "host/settings_acknowledger.h"
#include "host/settings_move_aside.h"
#include "host/settings_store.h"
#include "host/settings_values.h"

namespace host {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;  // PRAGMA user_version of a store made by this code
// The type check is spelled with OR: "type IN (...)" would build a temporary table on every write.
#define STACKSERVE_SETTINGS_TABLE                                                              \
    "CREATE TABLE settings ("                                                                  \
    " key TEXT PRIMARY KEY NOT NULL,"                                                          \
    " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"          \
    " value NOT NULL) WITHOUT ROWID"
constexpr const char* kCreateTable = STACKSERVE_SETTINGS_TABLE;
constexpr const char* kCreateSchema = STACKSERVE_SETTINGS_TABLE ";PRAGMA user_version = 1;";
#undef STACKSERVE_SETTINGS_TABLE
// Rows a get could not serve as their declared type: a file in this state is not ours to trust.
constexpr const char* kCountBadRows =
    "SELECT count(*) FROM settings WHERE typeof(key) != 'text'"
    " OR NOT ((type = 'int' AND typeof(value) = 'integer')"
    "      OR (type = 'float' AND typeof(value) IN ('real', 'integer'))"
    "      OR (type = 'string' AND typeof(value) = 'text'))";

// An int written by another program may lie outside the 32-bit range: it is read as the nearest
// limit with a warning, and the rest of the store stays usable.
std::int32_t clampedToInt(std::string_view key, std::int64_t stored) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    if (stored >= lowest && stored <= highest) return std::int32_t(stored);
    std::int32_t held = std::int32_t(stored < lowest ? lowest : highest);
    log::warning("settings key '" + std::string(key) + "' holds " + std::to_string(stored) +
                 ", outside the int range; read as " + std::to_string(held));
    return held;
}

// Why a store file cannot be used as it stands. Only a damaged file is ever moved aside: the
// other two leave an intact file where it is, to be written again once that is possible.
struct StoreDamaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Full disk, read-only file or folder, an I/O error: the file may be perfectly good.
struct StoreUnwritable : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Another program holds the file locked.
struct StoreBusy : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Errors that say something about the file's contents; everything else is about the moment
// (space, permission, the device) and must not cost the player a good file.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_CONSTRAINT ||
           primary == SQLITE_ERROR || primary == SQLITE_RANGE;
}

[[noreturn]] void throwFor(int rc, const std::string& why) {
    if (isBusy(rc)) throw StoreBusy(why);
    if (isDamage(rc)) throw StoreDamaged(why);
    throw StoreUnwritable(why);
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& doing) {
    throwFor(rc, doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Binds text as text, even when empty: a null pointer would bind SQL NULL.
void bindTextTo(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.empty() ? "" : text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// A prepared statement, made once and reset after every use.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) fail(db, rc, std::string("preparing \"") + sql + "\"");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    void bindText(int index, std::string_view text) { bindTextTo(stmt_, index, text); }
    // Resets the statement when the scope that used it ends, whichever way it ends.
    struct Use {
        Statement& s;
        ~Use() {
            sqlite3_reset(s.stmt_);
            sqlite3_clear_bindings(s.stmt_);
        }
    };
    Use use() { return Use{*this}; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    std::string why = std::string("running \"") + sql + "\": " + (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    throwFor(rc, why);
}

// The text of the first column of the first row (or "" when there is no row).
std::string queryText(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) fail(db, rc, std::string("running \"") + sql + "\"");
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(s.get(), 0))) : std::string();
}

long long queryInt(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) fail(db, rc, std::string("running \"") + sql + "\"");
    return sqlite3_column_int64(s.get(), 0);
}

// Switching a new file to WAL needs it to itself for a moment; another program opening the
// same file at the same time holds it only briefly, and SQLite does not wait for that here by
// itself, so try again for a while before calling the file busy.
std::string switchToWal(sqlite3* db) {
    for (int attempt = 0;; ++attempt) {
        try {
            return queryText(db, "PRAGMA journal_mode = WAL");
        } catch (const StoreBusy&) {
            if (attempt >= 40) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

// The store's own table, and nothing a get could misread. Returns true for a new, empty file,
// which still needs its table.
bool checkSchema(sqlite3* db) {
    long long tables = queryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'");
    long long version = queryInt(db, "PRAGMA user_version");
    if (tables == 0 && version == 0) return true;
    if (version != kSchemaVersion)
        throw StoreDamaged("unknown schema version " + std::to_string(version) + " (expected " +
                            std::to_string(kSchemaVersion) + ")");
    std::string columns = queryText(
        db, "SELECT group_concat(name || ':' || type || ':' || pk, ',') FROM pragma_table_info('settings')");
    if (columns != "key:TEXT:1,type:TEXT:0,value::0")
        throw StoreDamaged("the settings table does not have the expected columns (found \"" + columns + "\")");
    // The table exactly as made here and nothing beside it: a changed CHECK or a trigger would
    // refuse every write of an intact-looking file.
    std::string made = queryText(db, "SELECT group_concat(type || ' ' || name || ': ' || ifnull(sql, ''), '; ') FROM sqlite_schema");
    if (made != std::string("table settings: ") + kCreateTable)
        throw StoreDamaged("the schema is not the settings store's (found \"" + made + "\")");
    long long bad = queryInt(db, kCountBadRows);
    if (bad > 0) throw StoreDamaged(std::to_string(bad) + " rows whose value does not match their type");
    return false;
}

// A checkpoint folds the WAL back into the file and fsyncs both: milliseconds on a quiet disk,
// a hundred on a busy one. On the frame thread that would be a visible hitch, so a worker with
// a connection of its own does it once the WAL holds kCheckpointFrames pages. The worker only
// ever touches its own connection; nothing the game sees runs on it. Once everything is copied
// the next commit starts the WAL over from its beginning, and the size limit cuts the file
// back, so it stays near kCheckpointFrames pages however long the game runs.
constexpr int kCheckpointFrames = 256;           // ~1 MB of WAL
constexpr int kCheckpointFramesCeiling = 5000;   // ~20 MB: the worker is falling behind
constexpr const char* kWalSizeLimit = "PRAGMA journal_size_limit = 4194304";

// The busy handler of the game's connection: the checkpoint worker holds the write lock for
// microseconds, so look again in microsteps first; another program may hold it longer, so then
// wait in milliseconds, up to a quarter of a second in all.
int waitForLock(void*, int attempt) {
    constexpr int kShortSteps = 100;  // ~20 us each
    constexpr int kLongSteps = 250;   // 1 ms each
    if (attempt < kShortSteps) std::this_thread::sleep_for(std::chrono::microseconds(20));
    else if (attempt < kShortSteps + kLongSteps) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else return 0;
    return 1;
}

class Checkpointer {
public:
    explicit Checkpointer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_wal_autocheckpoint(db_, 0);
        sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        worker_ = std::thread([this] { run(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (worker_.joinable()) worker_.join();
        sqlite3_close(db_);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    bool running() const { return db_ != nullptr; }
    void request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            lock.unlock();
            checkpoint();
            lock.lock();
        }
    }

    // A connection that has never read the file has not opened its WAL: a checkpoint on it
    // reports success and copies nothing (it says so by a log size of -1). Reading the schema
    // opens the WAL. Frames committed while copying are copied too, in short rounds; once all
    // are copied a restart moves the WAL back to its beginning (otherwise that waits for a
    // commit that happens to find every frame copied, which a busy game may never make). The
    // restart takes the write lock only when it is free (this connection has no busy handler)
    // and, with nothing left to copy, holds it for microseconds; the frame thread waits for
    // such short locks in microsteps (waitForLock).
    void checkpoint() {
        for (int round = 0; round < kCheckpointRounds; ++round) {
            int logFrames = -1, copied = -1;
            int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
            if (rc == SQLITE_OK && logFrames < 0) {
                sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
                continue;
            }
            if (rc != SQLITE_OK) return;
            if (copied >= logFrames) {
                sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
                return;
            }
        }
    }
    static constexpr int kCheckpointRounds = 20;

    sqlite3* db_ = nullptr;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false, stop_ = false;
};

namespace sv = settings_values;

// One open, validated store file. Reads and writes report SQLite's result instead of throwing:
// the store above decides what a failure means for the game.
class SqliteFile {
public:
    // Opens and validates the file; throws StoreDamaged, StoreUnwritable or StoreBusy, leaving
    // nothing open.
    explicit SqliteFile(std::string path) : path_(std::move(path)) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        try {
            if (rc != SQLITE_OK) fail(db_, rc, "opening");
            sqlite3_extended_result_codes(db_, 1);
            if (sqlite3_db_readonly(db_, "main") == 1) throw StoreUnwritable("the file is read-only");
            sqlite3_busy_handler(db_, &waitForLock, nullptr);
            // Judge the file before changing a byte of it, so that a refused file goes aside as it
            // was; closing must not fold a leftover WAL into a file that is then refused.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            std::string integrity = queryText(db_, "PRAGMA integrity_check(1)");
            if (integrity != "ok") throw StoreDamaged("integrity check failed: " + integrity);
            bool fresh = checkSchema(db_);
            std::string mode = switchToWal(db_);
            if (mode != "wal") throw StoreUnwritable("cannot switch to WAL journal mode (got \"" + mode + "\")");
            exec(db_, "PRAGMA synchronous = NORMAL");
            exec(db_, kWalSizeLimit);
            // Start with an empty WAL (best effort: another program may still be reading it).
            sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            if (fresh) {
                exec(db_, "BEGIN IMMEDIATE");
                // Another program opening the same new file may have made the table since we
                // looked: look again under the write lock rather than take its table for damage.
                if (checkSchema(db_)) exec(db_, kCreateSchema);
                exec(db_, "COMMIT");
            }
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            checkpointer_ = std::make_unique<Checkpointer>(path_);
            sqlite3_wal_hook(db_, &SqliteFile::afterCommit, this);
            get_ = std::make_unique<Statement>(db_, "SELECT type, value FROM settings WHERE key = ?1");
            set_ = std::make_unique<Statement>(
                db_,
                "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
                " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        } catch (...) {
            close();
            throw;
        }
    }
    ~SqliteFile() { close(); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // The stored value, or nothing (absent, or unreadable: then logged).
    std::optional<sv::Value> read(std::string_view key) {
        auto use = get_->use();
        get_->bindText(1, key);
        int rc = sqlite3_step(get_->get());
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            log::error("settings store " + path_ + ": reading key '" + std::string(key) + "' failed: " +
                       sqlite3_errstr(rc));
            return std::nullopt;
        }
        sqlite3_stmt* s = get_->get();
        std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              std::size_t(sqlite3_column_bytes(s, 0)));
        if (type == "int") return sv::Value(clampedToInt(key, sqlite3_column_int64(s, 1)));
        if (type == "float") return sv::Value(float(sqlite3_column_double(s, 1)));
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        return sv::Value(std::string(text ? text : "", std::size_t(sqlite3_column_bytes(s, 1))));
    }

    // Writes the values in one transaction (a single value: one statement in autocommit mode,
    // its own transaction). Returns SQLITE_OK once committed, else the error, with nothing written.
    int write(const std::vector<SettingsBatch::Entry>& entries) {
        if (entries.empty()) return SQLITE_OK;
        bool several = entries.size() > 1;
        if (several) {
            int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        for (auto& e : entries) {
            int rc = upsert(e);
            if (rc != SQLITE_DONE) {
                if (several) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return rc;
            }
        }
        if (several) {
            int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return rc;
            }
        }
        acknowledge_(entries);
        return SQLITE_OK;
    }

private:
    int upsert(const SettingsBatch::Entry& e) {
        auto use = set_->use();
        sqlite3_stmt* s = set_->get();
        set_->bindText(1, e.key);
        sqlite3_bind_text(s, 2, sv::typeName(e.value), -1, SQLITE_STATIC);
        if (auto* i = std::get_if<std::int32_t>(&e.value)) sqlite3_bind_int64(s, 3, *i);
        else if (auto* f = std::get_if<float>(&e.value)) sqlite3_bind_double(s, 3, double(*f));
        else bindTextTo(s, 3, std::get<std::string>(e.value));
        return sqlite3_step(s);
    }

    // Called on the frame thread after every commit with the number of frames in the WAL.
    static int afterCommit(void* self, sqlite3* db, const char*, int walFrames) {
        auto& file = *static_cast<SqliteFile*>(self);
        if (walFrames < kCheckpointFrames) return SQLITE_OK;
        if (file.checkpointer_->running() && walFrames < kCheckpointFramesCeiling)
            file.checkpointer_->request();
        else  // no worker, or it cannot keep up: the WAL must not grow without bound
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }

    void close() {
        checkpointer_.reset();  // before the last connection, which folds in the rest and removes the WAL
        get_.reset();
        set_.reset();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> get_, set_;
    std::unique_ptr<Checkpointer> checkpointer_;
    SettingsAcknowledger acknowledge_;
};

using SqliteHandle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// A new store file is made under another name and linked into place, so that no program ever
// finds a half-made one: an empty file at the store's name is then always a damaged one.
void createFresh(const std::string& path) {
    static std::atomic<int> counter{0};
    std::string made = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    ::unlink(made.c_str());
    {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(made.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        SqliteHandle db(raw, &sqlite3_close);
        try {
            if (rc != SQLITE_OK) fail(raw, rc, "creating " + made);
            exec(raw, kCreateSchema);
        } catch (...) {
            db.reset();
            ::unlink(made.c_str());
            throw;
        }
    }
    int linked = ::link(made.c_str(), path.c_str());
    int why = errno;
    ::unlink(made.c_str());
    if (linked != 0 && why != EEXIST)
        throw StoreUnwritable("cannot put the new file in place: " + std::string(std::strerror(why)));
}

std::string uriEscaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// The header's file format versions (1: rollback journal, 2: WAL). A higher one makes SQLite
// open the file read-only (or not at all): a property of the bytes, not of the disk, so such a
// file is damaged rather than merely unwritable.
void checkFormatVersions(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header) || std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return;
    int write = static_cast<unsigned char>(header[18]), read = static_cast<unsigned char>(header[19]);
    if (write > 2 || read > 2)
        throw StoreDamaged("file format versions " + std::to_string(write) + "/" + std::to_string(read) +
                           " in the header (expected 1 or 2)");
}

// Every value of an open, validated store file; nothing when it does not pass.
std::optional<sv::Map> readAllValues(sqlite3* db) {
    sv::Map values;
    try {
        if (queryText(db, "PRAGMA integrity_check(1)") != "ok" || checkSchema(db)) return std::nullopt;
        Statement all(db, "SELECT key, type, value FROM settings");
        while (sqlite3_step(all.get()) == SQLITE_ROW) {
            sqlite3_stmt* s = all.get();
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), std::size_t(sqlite3_column_bytes(s, 0)));
            std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                  std::size_t(sqlite3_column_bytes(s, 1)));
            if (type == "int") values.insert_or_assign(key, clampedToInt(key, sqlite3_column_int64(s, 2)));
            else if (type == "float") values.insert_or_assign(key, float(sqlite3_column_double(s, 2)));
            else {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                values.insert_or_assign(key, std::string(text ? text : "", std::size_t(sqlite3_column_bytes(s, 2))));
            }
        }
        return values;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<sv::Map> readOpened(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    SqliteHandle db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) return std::nullopt;
    sqlite3_extended_result_codes(raw, 1);
    return readAllValues(raw);
}

// A private copy of the file with its WAL or journal, opened as an ordinary store file: SQLite
// replays the committed frames of the WAL into the copy, or rolls back there the transaction the
// other program has under way, so the copy shows what was last committed. The original is only
// read. This is how a file that another program holds locked outright is read.
std::optional<sv::Map> readCopy(const std::string& path) {
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "stackserve-settings-XXXXXX").string();
    if (ec || !mkdtemp(folder.data())) return std::nullopt;
    struct Removed {
        std::string folder;
        ~Removed() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } removed{folder};
    std::string copy = folder + "/settings.db";
    for (const char* suffix : {"", "-wal", "-journal"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::copy_file(path + suffix, copy + suffix, ec);
        if (ec) return std::nullopt;
    }
    return readOpened(copy, SQLITE_OPEN_READWRITE);
}

// What an intact file that cannot be written holds, without writing a byte of it: as a reader
// among others; else from a private copy (locked outright by another program, or no -shm can be
// made beside it); else as an unchanging file. Validated like any open; empty when it cannot be
// read or does not pass.
sv::Map readSnapshot(const std::string& path) {
    if (auto v = readOpened("file:" + uriEscaped(path) + "?mode=ro", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return *v;
    if (auto v = readCopy(path)) return *v;
    if (auto v = readOpened("file:" + uriEscaped(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return *v;
    return {};
}

// The sentence shown to the player while values stay in memory.
std::string savingProblemFor(const std::string& why, bool busy) {
    if (busy) return "Progress is not being saved: another program is using the save file";
    if (why.find("full") != std::string::npos) return "Progress is not being saved: the disk is full";
    return "Progress is not being saved: the save file cannot be written";
}

// The store the game uses: the file when it can be written, and values kept in memory (shown
// by every get) while it cannot, written out by the next attempt that succeeds.
class SqliteSettingsStore : public SettingsStore {
public:
    SqliteSettingsStore(std::string dataDir, std::chrono::milliseconds retryInterval)
        : dataDir_(std::move(dataDir)), path_((fs::path(dataDir_) / "settings.db").string()),
          retryInterval_(retryInterval) {
        openFirstTime();
    }
    // A last attempt for what is still in memory; what it cannot write is said, not dropped silently.
    ~SqliteSettingsStore() override {
        if (unsaved_.empty()) return;
        nextTry_ = {};
        retryIfDue();
        if (!unsaved_.empty())
            log::error("settings store " + path_ + ": " + std::to_string(unsaved_.size()) +
                       " values set in this run could not be saved");
    }
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback) override { return get(key, fallback); }
    float getFloat(std::string_view key, float fallback) override { return get(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) override {
        return get(key, std::string(fallback));
    }
    bool hasKey(std::string_view key) override { return lookup(key).has_value(); }
    void setInt(std::string_view key, std::int32_t value) override { setMany(SettingsBatch().setInt(key, value)); }
    void setFloat(std::string_view key, float value) override { setMany(SettingsBatch().setFloat(key, value)); }
    void setString(std::string_view key, std::string_view value) override {
        setMany(SettingsBatch().setString(key, value));
    }
    void setMany(const SettingsBatch& batch) override {
        retryIfDue();
        if (file_ && unsaved_.empty()) {
            int rc = file_->write(batch.entries());
            if (rc == SQLITE_OK) return;
            stopSaving("cannot be written", sqlite3_errstr(rc), isBusy(rc));
        }
        // Kept whole in memory; the next successful attempt writes everything unsaved in one
        // transaction, so a batch still reaches the file all at once.
        sv::put(unsaved_, batch);
    }
    std::string savingProblem() override { return problem_; }

private:
    template <class T>
    T get(std::string_view key, T fallback) {
        std::optional<sv::Value> v = lookup(key);
        return v ? sv::as<T>(key, *v, std::move(fallback)) : fallback;
    }

    std::optional<sv::Value> lookup(std::string_view key) {
        retryIfDue();
        if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
        if (file_) return file_->read(key);
        if (auto it = snapshot_.find(key); it != snapshot_.end()) return it->second;
        return std::nullopt;
    }

    // Makes the folder and a new file when there is none; refuses what is not a store file.
    std::unique_ptr<SqliteFile> openFile() {
        std::error_code ec;
        fs::create_directories(dataDir_, ec);
        if (ec) throw StoreUnwritable("its folder cannot be made: " + ec.message());
        fs::file_status status = fs::symlink_status(path_, ec);
        if (fs::exists(status) && !fs::is_regular_file(fs::status(path_, ec)))
            throw StoreDamaged("it is not a regular file");
        if (fs::exists(status) && fs::file_size(path_, ec) == 0 && !ec) throw StoreDamaged("the file is empty (0 bytes)");
        if (fs::exists(status)) checkFormatVersions(path_);
        if (!fs::exists(status)) {
            moveOrphansAside();
            createFresh(path_);
        }
        return std::make_unique<SqliteFile>(path_);
    }

    // A WAL or journal with no file beside it belongs to a file moved aside (a move cut short):
    // a fresh file made at this name would replay it.
    void moveOrphansAside() {
        try {
            for (const std::string& moved : settings_move_aside::moveOrphansAside(path_))
                log::warning("settings store " + path_ + ": a companion file left without its store (a move aside cut short) "
                             "was moved aside as " + moved);
        } catch (const std::runtime_error& e) {
            throw StoreUnwritable(e.what());
        }
    }

    void openFirstTime() {
        try {
            file_ = openFile();
            return;
        } catch (const StoreBusy& e) {
            stopSaving("is in use by another program", e.what(), true);
            snapshot_ = readSnapshot(path_);
            return;
        } catch (const StoreUnwritable& e) {
            stopSaving("cannot be written", e.what(), false);
            snapshot_ = readSnapshot(path_);
            return;
        } catch (const StoreDamaged& e) {
            try {
                std::string aside = settings_move_aside::moveAside(path_);
                log::error("settings store " + path_ + " is damaged (" + e.what() + "); moved aside as " + aside +
                           " and starting with a fresh store");
            } catch (const std::exception& moveError) {
                return stopSaving(std::string("is damaged (") + e.what() + ") and", moveError.what(), false);
            }
        }
        try {
            file_ = openFile();
        } catch (const std::exception& e) {
            stopSaving("cannot be made afresh", e.what(), false);
        }
    }

    // Values stay in memory from now on until an attempt to write them succeeds.
    void stopSaving(const std::string& what, const std::string& why, bool busy) {
        nextTry_ = std::chrono::steady_clock::now() + retryInterval_;
        if (!problem_.empty()) return;  // said once per spell
        problem_ = savingProblemFor(why, busy);
        char every[32];
        std::snprintf(every, sizeof every, "%g", double(retryInterval_.count()) / 1000.0);
        log::error("settings store " + path_ + " " + what + " (" + why + "); the file is left as it is, and progress "
                   "will not be saved until it can be written (trying again every " +
                   every + " s)");
    }

    void retryIfDue() {
        if (problem_.empty() || std::chrono::steady_clock::now() < nextTry_) return;
        nextTry_ = std::chrono::steady_clock::now() + retryInterval_;
        if (!file_) {
            try {
                file_ = openFile();
            } catch (const std::exception&) {
                return;
            }
            snapshot_.clear();
        }
        std::vector<SettingsBatch::Entry> entries;
        for (auto& [key, value] : unsaved_) entries.push_back({key, value});
        if (file_->write(entries) != SQLITE_OK) return;
        log::warning("settings store " + path_ + " can be written again: " + std::to_string(entries.size()) +
                     " values kept in memory are saved");
        unsaved_.clear();
        problem_.clear();
    }

    std::string dataDir_, path_;
    std::chrono::milliseconds retryInterval_;
    std::unique_ptr<SqliteFile> file_;
    sv::Map unsaved_;   // set while the file could not be written; read before the file
    sv::Map snapshot_;  // what the file held, when it could only be read
    std::string problem_;
    std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace

std::unique_ptr<SettingsStore> openSettingsStore(const std::string& dataDir, std::chrono::milliseconds retryInterval) {
    return std::make_unique<SqliteSettingsStore>(dataDir, retryInterval);
}

}  // namespace host
