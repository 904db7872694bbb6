/*
 * Owns one sqlite3_stmt from prepare to finalize. Bind calls can be chained, Step runs the
 * statement, and the column readers take their values from the row it stands on. After a failed
 * prepare the statement is null: Bind then does nothing and Step returns SQLITE_ERROR, but the
 * column readers do not check, so call them only after Step gave SQLITE_ROW.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "engine/Log.h"

namespace wp {

// One prepared statement of the services' own databases; values are always
// bound, never spliced into SQL. Failures are log lines naming `owner`.
class SqlStatement {
  public:
    SqlStatement(sqlite3* db, const char* sql, const char* owner = "game services") : db_(db), owner_(owner) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            Log::Error(std::string(owner_) + ": cannot prepare a query: " + sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    // Finalizing a null statement is a harmless no-op in SQLite.
    ~SqlStatement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    // Parameters count from 1, columns from 0. SQLITE_TRANSIENT makes SQLite copy the bytes, so a
    // temporary string may be passed.
    SqlStatement& Bind(int i, const std::string& s) {
        if (stmt_) sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqlStatement& Bind(int i, std::int64_t v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    SqlStatement& Bind(int i, double v) {
        if (stmt_) sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    int Step() {
        if (!stmt_) return SQLITE_ERROR;
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            Log::Error(std::string(owner_) + ": query failed: " + sqlite3_errmsg(db_));
        return rc;
    }
    // SQL NULL comes back as an empty string.
    std::string Text(int col) const {
        auto* p = sqlite3_column_text(stmt_, col);
        return p ? reinterpret_cast<const char*>(p) : "";
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    double Real(int col) const { return sqlite3_column_double(stmt_, col); }

  private:
    sqlite3* db_;
    const char* owner_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace wp
