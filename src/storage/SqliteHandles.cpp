/*
 * Moves text between std::wstring or CompactText and SQLite: binding encodes to UTF-8, reading
 * decodes it, and plain ASCII takes a shortcut in both directions.
 */
#include "storage/SqliteHandles.h"

#include "model/TextUtil.h"

void BindText(sqlite3_stmt* stmt, int index, const std::wstring& text) {
    std::string utf8 = Utf8FromWide(text);
    // A null pointer would bind NULL; empty text stays text.
    sqlite3_bind_text(stmt, index, utf8.data() ? utf8.data() : "", (int)utf8.size(), SQLITE_TRANSIENT);
}

void BindTextOrNull(sqlite3_stmt* stmt, int index, const std::wstring& text) {
    if (text.empty())
        sqlite3_bind_null(stmt, index);
    else
        BindText(stmt, index, text);
}

void BindTextOrNull(sqlite3_stmt* stmt, int index, const CompactText& text) {
    // A wide CompactText goes through the std::wstring overload, with the same empty-to-NULL rule.
    if (const std::wstring* wide = text.WideText()) return BindTextOrNull(stmt, index, *wide);
    if (text.empty()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    // Plain ASCII: its characters are its UTF-8.
    sqlite3_bind_text(stmt, index, text.AsciiChars(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool IsPlainAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string_view ColumnBytes(sqlite3_stmt* stmt, int index) {
    // The text first, then its length: the order SQLite asks for.
    const unsigned char* text = sqlite3_column_text(stmt, index);
    if (!text) return {};
    // The view points into SQLite's buffer and is valid only until the statement is stepped, reset
    // or finalized.
    return std::string_view(reinterpret_cast<const char*>(text), (size_t)sqlite3_column_bytes(stmt, index));
}

CompactText ColumnCompactText(sqlite3_stmt* stmt, int index) {
    const std::string_view bytes = ColumnBytes(stmt, index);
    // Empty or NULL bytes count as plain ASCII.
    if (IsPlainAscii(bytes)) return CompactText::FromPlainAscii(bytes);
    return CompactText(WideFromUtf8(bytes));
}

std::wstring ColumnText(sqlite3_stmt* stmt, int index) { return WideFromUtf8(ColumnBytes(stmt, index)); }
