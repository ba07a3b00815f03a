// The peer of a settings set: bare SQLite in the same mode as the store (WAL journal,
// synchronous = NORMAL), one prepared upsert per set in its own transaction, nothing else.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace peers {

class BareSqlite {
public:
    explicit BareSqlite(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID");
        sqlite3_prepare_v3(db_,
                           "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
                           " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &set_, nullptr);
    }
    ~BareSqlite() {
        sqlite3_finalize(set_);
        sqlite3_close(db_);
    }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    void setInt(const char* key, std::int32_t value) {
        sqlite3_bind_text(set_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(set_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(set_, 3, value);
        if (sqlite3_step(set_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(set_);
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
};

}  // namespace peers
