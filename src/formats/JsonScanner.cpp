/*
 * Reads JSON text through a cursor of two pointers, `at` and `end`, without building a tree.
 * JsonPeek skips whitespace and names the next token without moving past it. JsonConsume,
 * JsonExpect, JsonReadString and JsonSkipValue then step over it. Strings are stepped over only by
 * ScanString, so a caller reads a string token with JsonReadString or JsonSkipValue, never with
 * JsonConsume. JsonEscape and JsonUnescape turn text into string contents and back.
 */
#include "formats/JsonScanner.h"

#include <cwchar>

namespace {

bool IsJsonSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

// Only the four JSON whitespace characters are skipped; a vertical tab or form feed is left for
// the caller and peeks as Other.
void SkipSpace(JsonCursor& cursor) {
    while (cursor.at < cursor.end && IsJsonSpace(*cursor.at)) ++cursor.at;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Up to four hex digits after leading whitespace, the way "%4x" reads them
// (the whitespace does not count toward the four); -1 when no digit.
int ReadHex4(const wchar_t* from, const wchar_t* end) {
    while (from < end && (IsJsonSpace(*from) || *from == L'\v' || *from == L'\f')) ++from;
    // Stops at the fourth digit or the first non-digit: "4a1z" gives 0x4a1 from three digits.
    int value = 0, digits = 0;
    while (from < end && digits < 4) {
        const int d = HexDigit(*from);
        if (d < 0) break;
        value = value * 16 + d;
        ++digits;
        ++from;
    }
    return digits > 0 ? value : -1;
}

// Steps over a string literal; the raw content goes to `raw` when given.
void ScanString(JsonCursor& cursor, std::wstring* raw) {
    // The cursor must be on the opening quote. A backslash always takes the next character with
    // it, so an escaped quote does not end the string. An unterminated literal runs to `end`, and
    // `raw` then holds everything after the opening quote.
    ++cursor.at;  // the opening quote
    const wchar_t* start = cursor.at;
    while (cursor.at < cursor.end && *cursor.at != L'"') {
        if (*cursor.at == L'\\' && cursor.at + 1 < cursor.end) ++cursor.at;
        ++cursor.at;
    }
    if (raw) raw->assign(start, cursor.at);
    if (cursor.at < cursor.end) ++cursor.at;  // the closing quote
}

}  // namespace

std::wstring JsonEscape(std::wstring_view text) {
    std::wstring out;
    // Reserves an eighth more than the input for escapes; a longer result still grows as needed.
    out.reserve(text.size() + text.size() / 8);
    for (wchar_t c : text) {
        switch (c) {
            case L'\t':
                out += L"\\t";
                break;
            case L'\n':
                out += L"\\n";
                break;
            case L'\r':
                out += L"\\r";
                break;
            case L'"':
                out += L"\\\"";
                break;
            case L'\\':
                out += L"\\\\";
                break;
            default:
                if (c < 32) {
                    wchar_t code[8];
                    swprintf(code, 8, L"\\u%04x", static_cast<unsigned>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::wstring JsonUnescape(std::wstring_view raw) {
    std::wstring out;
    out.reserve(raw.size());
    const wchar_t* p = raw.data();
    const wchar_t* end = p + raw.size();
    while (p < end) {
        // A backslash that is the last character is copied as it is.
        if (*p != L'\\' || p + 1 >= end) {
            out += *p++;
            continue;
        }
        switch (p[1]) {
            case L'"':
                out += L'"';
                p += 2;
                continue;
            case L'\\':
                out += L'\\';
                p += 2;
                continue;
            case L'n':
                out += L'\n';
                p += 2;
                continue;
            case L'r':
                out += L'\r';
                p += 2;
                continue;
            case L't':
                out += L'\t';
                p += 2;
                continue;
            case L'u':
                // At least six characters (backslash, u and four more) must remain. When a value
                // is read, `p` moves past exactly those six, however many digits ReadHex4 found.
                if (end - p >= 6) {
                    const int value = ReadHex4(p + 2, end);
                    if (value >= 0) {
                        out += static_cast<wchar_t>(value & 0xFFFF);
                        p += 6;
                        continue;
                    }
                }
                break;
            default:
                break;
        }
        // An escape we do not know stays as written: the backslash here,
        // the character after it on the next turn.
        out += *p++;
    }
    return out;
}

JsonToken JsonPeek(JsonCursor& cursor) {
    SkipSpace(cursor);
    if (cursor.AtEnd()) return JsonToken::End;
    switch (*cursor.at) {
        case L'{':
            return JsonToken::ObjectStart;
        case L'}':
            return JsonToken::ObjectEnd;
        case L'[':
            return JsonToken::ArrayStart;
        case L']':
            return JsonToken::ArrayEnd;
        case L'"':
            return JsonToken::String;
        case L',':
            return JsonToken::Comma;
        case L':':
            return JsonToken::Colon;
        default:
            return JsonToken::Other;
    }
}

void JsonConsume(JsonCursor& cursor) {
    SkipSpace(cursor);
    // A string is left alone: stepping over only its opening quote would put the cursor inside the
    // literal.
    if (cursor.AtEnd() || *cursor.at == L'"') return;
    ++cursor.at;
}

void JsonExpect(JsonCursor& cursor, JsonToken token) {
    // When the next token is not the one expected, nothing is consumed, and the caller carries on
    // at the same place.
    if (JsonPeek(cursor) == token) JsonConsume(cursor);
}

std::wstring JsonReadString(JsonCursor& cursor) {
    if (JsonPeek(cursor) != JsonToken::String) return std::wstring();
    std::wstring raw;
    ScanString(cursor, &raw);
    return JsonUnescape(raw);
}

// Nesting is a counter, not a call per level, so a value nested a million
// levels deep costs no stack.
void JsonSkipValue(JsonCursor& cursor) {
    const JsonToken next = JsonPeek(cursor);
    if (next == JsonToken::End) return;
    if (next == JsonToken::String) {
        ScanString(cursor, nullptr);
        return;
    }
    if (next == JsonToken::ObjectStart || next == JsonToken::ArrayStart) {
        // Only brackets of the same kind as the opening one change the depth. For "[{"a":[1]}]"
        // the depth goes 1, 2, 1, 0. The brace is stepped over without counting, and the "a" is
        // skipped as a string. A container that never closes leaves the cursor at `end`.
        const wchar_t open = *cursor.at;
        const wchar_t close = open == L'{' ? L'}' : L']';
        ++cursor.at;
        size_t depth = 1;
        while (cursor.at < cursor.end) {
            const wchar_t c = *cursor.at;
            if (c == L'"') {
                ScanString(cursor, nullptr);
                continue;
            }
            ++cursor.at;
            if (c == open) {
                ++depth;
            } else if (c == close && --depth == 0) {
                return;
            }
        }
        return;
    }
    // A number, literal or stray character runs up to the next comma or closing bracket, which is
    // left in place. When the next token is itself a comma or closing bracket, nothing moves.
    while (cursor.at < cursor.end && *cursor.at != L',' && *cursor.at != L'}' && *cursor.at != L']')
        ++cursor.at;
}
