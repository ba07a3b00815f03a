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
// Opening validates the whole file (integrity check, schema, every row's type) before a single
// value is handed out; a file that fails is moved aside, with its -wal and -shm, and a fresh
// store takes its place.
#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "host/log.h"
#include "host/settings_store.h"

namespace host {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;  // PRAGMA user_version of a store made by this code
// The type check is spelled with OR: "type IN (...)" would build a temporary table on every write.
constexpr const char* kCreateSchema =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"
    " value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
// Rows a get could not serve as their declared type: a file in this state is not ours to trust.
constexpr const char* kCountBadRows =
    "SELECT count(*) FROM settings WHERE typeof(key) != 'text'"
    " OR NOT ((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    "      OR (type = 'float' AND typeof(value) IN ('real', 'integer'))"
    "      OR (type = 'string' AND typeof(value) = 'text'))";

// Why a store file cannot be used as it stands.
struct StoreUnusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Another program holds the file locked: it is not damaged, so it must be left where it is.
struct StoreBusy : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& doing) {
    std::string why = doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (isBusy(rc)) throw StoreBusy(why);
    throw StoreUnusable(why);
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
    if (isBusy(rc)) throw StoreBusy(why);
    throw StoreUnusable(why);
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
        throw StoreUnusable("unknown schema version " + std::to_string(version) + " (expected " +
                            std::to_string(kSchemaVersion) + ")");
    std::string columns = queryText(
        db, "SELECT group_concat(name || ':' || type || ':' || pk, ',') FROM pragma_table_info('settings')");
    if (columns != "key:TEXT:1,type:TEXT:0,value::0")
        throw StoreUnusable("the settings table does not have the expected columns (found \"" + columns + "\")");
    long long bad = queryInt(db, kCountBadRows);
    if (bad > 0) throw StoreUnusable(std::to_string(bad) + " rows whose value does not match their type");
    return false;
}

// A checkpoint folds the WAL back into the file and fsyncs both: milliseconds on a quiet disk,
// a hundred on a busy one. On the frame thread that would be a visible hitch, so a worker with
// a connection of its own does it once the WAL holds kCheckpointFrames pages. The worker only
// ever touches its own connection; nothing the game sees runs on it.
constexpr int kCheckpointFrames = 1000;          // ~4 MB of WAL
constexpr int kCheckpointFramesCeiling = 20000;  // ~80 MB: the worker is falling behind

class Checkpointer {
public:
    explicit Checkpointer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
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
            // Passive: never waits for the frame thread; what it cannot copy now waits for the next round.
            sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_ = nullptr;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false, stop_ = false;
};

class SqliteSettingsStore : public SettingsStore {
public:
    // Opens and validates the file; throws StoreUnusable or StoreBusy, leaving nothing open.
    explicit SqliteSettingsStore(std::string path) : path_(std::move(path)) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        try {
            if (rc != SQLITE_OK) fail(db_, rc, "opening");
            sqlite3_extended_result_codes(db_, 1);
            if (sqlite3_db_readonly(db_, "main") == 1) throw StoreUnusable("the file cannot be written");
            sqlite3_busy_timeout(db_, 250);
            // Judge the file before changing a byte of it, so that a refused file goes aside as it
            // was; closing must not fold a leftover WAL into a file that is then refused.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            std::string integrity = queryText(db_, "PRAGMA integrity_check(1)");
            if (integrity != "ok") throw StoreUnusable("integrity check failed: " + integrity);
            bool fresh = checkSchema(db_);
            std::string mode = switchToWal(db_);
            if (mode != "wal") throw StoreUnusable("cannot switch to WAL journal mode (got \"" + mode + "\")");
            exec(db_, "PRAGMA synchronous = NORMAL");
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
            sqlite3_wal_hook(db_, &SqliteSettingsStore::afterCommit, this);
            get_ = std::make_unique<Statement>(db_, "SELECT type, value FROM settings WHERE key = ?1");
            has_ = std::make_unique<Statement>(db_, "SELECT 1 FROM settings WHERE key = ?1");
            set_ = std::make_unique<Statement>(
                db_,
                "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
                " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        } catch (...) {
            close();
            throw;
        }
    }
    ~SqliteSettingsStore() override { close(); }

    std::int32_t getInt(std::string_view key, std::int32_t fallback) override {
        std::int32_t out = fallback;
        read(key, "int", [&](sqlite3_stmt* s) { out = std::int32_t(sqlite3_column_int64(s, 1)); });
        return out;
    }
    float getFloat(std::string_view key, float fallback) override {
        float out = fallback;
        read(key, "float", [&](sqlite3_stmt* s) { out = float(sqlite3_column_double(s, 1)); });
        return out;
    }
    std::string getString(std::string_view key, std::string_view fallback) override {
        std::string out(fallback);
        read(key, "string", [&](sqlite3_stmt* s) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            out.assign(text ? text : "", std::size_t(sqlite3_column_bytes(s, 1)));
        });
        return out;
    }
    bool hasKey(std::string_view key) override {
        auto use = has_->use();
        has_->bindText(1, key);
        int rc = sqlite3_step(has_->get());
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) reportFailure("reading key '" + std::string(key) + "'", rc);
        return false;
    }
    void setInt(std::string_view key, std::int32_t value) override {
        write(key, "int", [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
    }
    void setFloat(std::string_view key, float value) override {
        write(key, "float", [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, double(value)); });
    }
    void setString(std::string_view key, std::string_view value) override {
        write(key, "string", [&](sqlite3_stmt* s) { bindTextTo(s, 3, value); });
    }

private:
    template <class Fn>
    void read(std::string_view key, std::string_view type, Fn takeValue) {
        auto use = get_->use();
        get_->bindText(1, key);
        int rc = sqlite3_step(get_->get());
        if (rc == SQLITE_DONE) return;
        if (rc != SQLITE_ROW) return reportFailure("reading key '" + std::string(key) + "'", rc);
        std::string_view stored(reinterpret_cast<const char*>(sqlite3_column_text(get_->get(), 0)),
                                std::size_t(sqlite3_column_bytes(get_->get(), 0)));
        if (stored != type) {
            log::warning("settings key '" + std::string(key) + "' read as " + std::string(type) + " but holds " +
                         std::string(stored));
            return;
        }
        takeValue(get_->get());
    }

    // One statement in autocommit mode: its own transaction, committed before this returns.
    template <class Fn>
    void write(std::string_view key, const char* type, Fn bindValue) {
        auto use = set_->use();
        set_->bindText(1, key);
        sqlite3_bind_text(set_->get(), 2, type, -1, SQLITE_STATIC);
        bindValue(set_->get());
        int rc = sqlite3_step(set_->get());
        if (rc != SQLITE_DONE) reportFailure("saving key '" + std::string(key) + "'", rc);
    }

    void reportFailure(const std::string& doing, int rc) {
        log::error("settings store " + path_ + ": " + doing + " failed: " + sqlite3_errstr(rc));
    }

    // Called on the frame thread after every commit with the number of frames in the WAL.
    static int afterCommit(void* self, sqlite3* db, const char*, int walFrames) {
        auto& store = *static_cast<SqliteSettingsStore*>(self);
        if (walFrames < kCheckpointFrames) return SQLITE_OK;
        if (store.checkpointer_->running() && walFrames < kCheckpointFramesCeiling)
            store.checkpointer_->request();
        else  // no worker, or it cannot keep up: the WAL must not grow without bound
            sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }

    void close() {
        checkpointer_.reset();  // before the last connection, which folds in the rest and removes the WAL
        get_.reset();
        has_.reset();
        set_.reset();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> get_, has_, set_;
    std::unique_ptr<Checkpointer> checkpointer_;
};

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the store and its -wal and -shm companions to <path>.damaged-<time>[-n]; returns the
// new name of the main file. The companions must go too, or the fresh store would replay them.
std::string moveAside(const std::string& path) {
    std::string aside = path + ".damaged-" + timestamp();
    for (int n = 2; fs::exists(aside) || fs::exists(aside + "-wal"); ++n)
        aside = path + ".damaged-" + timestamp() + "-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) throw std::runtime_error("cannot rename " + path + suffix + ": " + ec.message());
    }
    return aside;
}

std::unique_ptr<SettingsStore> memoryFallback(const std::string& path, const std::string& why) {
    log::error("settings store " + path + " " + why + "; settings will not be saved in this run");
    return makeMemorySettingsStore();
}

std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::unique_ptr<SettingsStore> openSettingsStore(const std::string& dataDir) {
    std::string path = (fs::path(dataDir) / "settings.db").string();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return memoryFallback(path, "cannot be created (" + ec.message() + ")");
    try {
        return std::make_unique<SqliteSettingsStore>(path);
    } catch (const StoreBusy& e) {
        return memoryFallback(path, std::string("is in use by another program (") + e.what() + ")");
    } catch (const StoreUnusable& e) {
        std::string aside;
        try {
            aside = moveAside(path);
        } catch (const std::exception& moveError) {
            return memoryFallback(path, std::string("is damaged (") + e.what() + ") and " + moveError.what());
        }
        log::error("settings store " + path + " is damaged (" + e.what() + "); moved aside as " + aside +
                   " and starting with a fresh store");
    }
    try {
        return std::make_unique<SqliteSettingsStore>(path);
    } catch (const std::exception& e) {
        return memoryFallback(path, std::string("cannot be made afresh (") + e.what() + ")");
    }
}

std::string defaultDataDir() {
    fs::path dir;
    if (std::string own = envOrEmpty("STACKSERVE_DATA_DIR"); !own.empty()) {
        dir = own;
    } else if (std::string xdg = envOrEmpty("XDG_DATA_HOME"); !xdg.empty()) {
        dir = fs::path(xdg) / "stackserve";
    } else {
        std::string home = envOrEmpty("HOME");
        if (home.empty())
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
        dir = (home.empty() ? fs::current_path() : fs::path(home)) / ".local" / "share" / "stackserve";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log::error("cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

}  // namespace host
