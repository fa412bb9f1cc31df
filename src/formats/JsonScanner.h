#pragma once
// A forward-only scanner over JSON text in UTF-16, for the importers that
// walk a document themselves: they look for the keys they know and step
// over everything else. It builds no value tree and reports no errors;
// malformed input only makes a walker find fewer keys. Every operation
// moves forward or stays at the end, and none recurses, so no input can
// exhaust the stack or make a walk that consumes on every turn loop forever.
#include <string>
#include <string_view>

// A position in a text that outlives the cursor and does not change.
struct JsonCursor {
    const wchar_t* at = nullptr;
    const wchar_t* end = nullptr;

    explicit JsonCursor(std::wstring_view text) : at(text.data()), end(text.data() + text.size()) {}
    bool AtEnd() const { return at >= end; }
};

enum class JsonToken { ObjectStart, ObjectEnd, ArrayStart, ArrayEnd, String, Comma, Colon, Other, End };

// The text between the quotes of a JSON string literal that stands for `text`.
std::wstring JsonEscape(std::wstring_view text);
// The text that the raw content of a string literal (escapes still in
// place) stands for. Escapes it does not know are kept as they are written.
std::wstring JsonUnescape(std::wstring_view raw);

// Skips whitespace and tells what comes next, without consuming it.
JsonToken JsonPeek(JsonCursor& cursor);
// Skips whitespace and steps over one punctuation character; a string (read
// only by JsonReadString) and the end are left alone.
void JsonConsume(JsonCursor& cursor);
// Consumes the token when it is the next one; otherwise does nothing. For
// separators and closers that may be missing.
void JsonExpect(JsonCursor& cursor, JsonToken token);
// Reads one string literal; an empty text, consuming only whitespace, when
// the next character does not start one. An unclosed string runs to the end.
std::wstring JsonReadString(JsonCursor& cursor);
// Steps over one value of any kind and stops right after it.
void JsonSkipValue(JsonCursor& cursor);
