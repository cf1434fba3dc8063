/*
 * Owns one prepared SQLite statement: the constructor prepares it, the destructor finalizes it,
 * and copying is deleted so it is finalized once. A failed prepare leaves no statement, and Step
 * then returns the prepare's code instead of running, so a caller meets the failure at its first
 * step. Binders return the statement so calls chain; readers view or copy columns of the current
 * row.
 */
#pragma once
// A prepared SQLite statement that finalizes itself, with binding and reading by column.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vessilo::store {

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        prepareRc_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
        if (prepareRc_ != SQLITE_OK) statement_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return statement_ != nullptr; }

    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // The text must last until the statement is stepped (SQLITE_STATIC: no copy).
    Statement& Bind(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& BindBlob(int index, std::string_view bytes) {
        sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int index, const std::optional<std::string>& text) {
        if (text) return Bind(index, std::string_view(*text));
        sqlite3_bind_null(statement_, index);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return statement_ ? sqlite3_step(statement_) : prepareRc_; }
    // Ready for the next use; bindings are kept until rebound.
    void Reset() { sqlite3_reset(statement_); }

    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    int Columns() const { return sqlite3_column_count(statement_); }
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    // sqlite3_column_blob gives null for a NULL column or an empty value, so both come out as an
    // empty view; the view lasts only until the next Step, Reset or destruction.
    std::string_view Bytes(int column) const {
        const void* data = sqlite3_column_blob(statement_, column);
        const int size = sqlite3_column_bytes(statement_, column);
        return data ? std::string_view(static_cast<const char*>(data), static_cast<size_t>(size))
                    : std::string_view();
    }
    std::string Text(int column) const { return std::string(Bytes(column)); }
    // Tells NULL apart from an empty text: NULL gives nullopt, an empty value gives an empty
    // string.
    std::optional<std::string> OptionalText(int column) const {
        if (IsNull(column)) return std::nullopt;
        return Text(column);
    }

  private:
    sqlite3_stmt* statement_ = nullptr;
    int prepareRc_ = SQLITE_OK;
};

}  // namespace vessilo::store
