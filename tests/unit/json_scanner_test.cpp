// The forward-only JSON scanner under the importers: escaping both ways,
// what each cursor step consumes, and that no input, however deep or
// broken, makes it recurse or stand still.
#include <gtest/gtest.h>

#include <string>

#include "formats/JsonScanner.h"

namespace {

struct EscapeCase {
    const wchar_t* text;
    const wchar_t* escaped;
};

TEST(JsonScanner, EscapeWritesWhatAStringLiteralNeeds) {
    const EscapeCase cases[] = {
        {L"\t\"\\\x01\u00e9", L"\\t\\\"\\\\\\u0001\u00e9"},
        {L"line\nreturn\r", L"line\\nreturn\\r"},
        {L"\x1f\x7f/", L"\\u001f\x7f/"},  // 127 and the slash stay as they are
        {L"\U0001F600", L"\U0001F600"},   // a surrogate pair passes through
        {L"", L""},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(JsonEscape(c.text), c.escaped) << c.escaped;
}

TEST(JsonScanner, UnescapeReadsKnownEscapesAndKeepsTheRest) {
    const EscapeCase cases[] = {
        {L"\\u0041", L"A"},
        {L"\\u41", L"\\u41"},   // too short for four digits
        {L"\\u12G4", L"\x12"},  // digits stop at G; six positions are stepped over
        {L"\\/", L"\\/"},
        {L"\\b", L"\\b"},
        {L"a\\", L"a\\"},                    // a backslash that ends the text
        {L"\\ud83d\\ude00", L"\U0001F600"},  // an escaped pair becomes the pair
        {L"\\\"\\\\\\n\\r\\t", L"\"\\\n\r\t"},
        {L"\\uZZZZ", L"\\uZZZZ"},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(JsonUnescape(c.text), c.escaped) << c.text;
}

TEST(JsonScanner, EscapeThenUnescapeGivesTheTextBack) {
    std::wstring every;
    for (wchar_t c = 1; c < 0x300; ++c) every += c;
    every += L"\U0001F600\uFFFF";
    EXPECT_EQ(JsonUnescape(JsonEscape(every)), every);
}

TEST(JsonScanner, PeekNamesEachTokenAfterWhitespace) {
    const std::pair<const wchar_t*, JsonToken> cases[] = {
        {L" \t\r\n{", JsonToken::ObjectStart},
        {L"}", JsonToken::ObjectEnd},
        {L"[", JsonToken::ArrayStart},
        {L"]", JsonToken::ArrayEnd},
        {L"\"", JsonToken::String},
        {L",", JsonToken::Comma},
        {L":", JsonToken::Colon},
        {L"7", JsonToken::Other},
        {L" \v", JsonToken::Other},
        {L"  ", JsonToken::End},
        {L"", JsonToken::End},
    };
    for (const auto& [text, token] : cases) {
        std::wstring owned = text;
        JsonCursor cursor(owned);
        EXPECT_EQ(JsonPeek(cursor), token) << owned.size();
    }
}

TEST(JsonScanner, ConsumeStepsOverPunctuationButNeverAString) {
    std::wstring text = L" : \"key\"";
    JsonCursor cursor(text);
    JsonConsume(cursor);
    EXPECT_EQ(JsonPeek(cursor), JsonToken::String);
    JsonConsume(cursor);
    EXPECT_EQ(JsonPeek(cursor), JsonToken::String);
    EXPECT_EQ(JsonReadString(cursor), L"key");
    JsonConsume(cursor);  // at the end: nothing to step over
    EXPECT_TRUE(cursor.AtEnd());
}

TEST(JsonScanner, ExpectConsumesOnlyTheNamedToken) {
    std::wstring text = L"] ,";
    JsonCursor cursor(text);
    JsonExpect(cursor, JsonToken::Comma);
    EXPECT_EQ(JsonPeek(cursor), JsonToken::ArrayEnd);
    JsonExpect(cursor, JsonToken::ArrayEnd);
    EXPECT_EQ(JsonPeek(cursor), JsonToken::Comma);
}

TEST(JsonScanner, ReadStringHandlesEscapedQuotesAndMissingEnds) {
    struct Case {
        const wchar_t* text;
        const wchar_t* value;
        const wchar_t* rest;  // what the cursor stands before afterwards
    };
    const Case cases[] = {
        {L" \"a\\\"b\" ,", L"a\"b", L" ,"},
        {L"\"unclosed", L"unclosed", L""},
        {L"\"ends in \\", L"ends in \\", L""},
        {L"  42,", L"", L"42,"},  // a bare number: nothing read, cursor at the number
        {L"{\"x\"}", L"", L"{\"x\"}"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        JsonCursor cursor(text);
        EXPECT_EQ(JsonReadString(cursor), c.value) << text;
        EXPECT_EQ(std::wstring(cursor.at, cursor.end), c.rest) << text;
    }
}

TEST(JsonScanner, SkipValueStopsRightAfterTheValue) {
    struct Case {
        const wchar_t* text;
        const wchar_t* rest;
    };
    const Case cases[] = {
        {L"{\"a\": \"}\", \"b\": [1, {\"c\": \"]\"}]} , next", L" , next"},
        {L"[[1, [2]], \"]\"], next", L", next"},
        {L"[{, ], next", L", next"},  // only brackets count inside an array
        {L"\"str\\\"ing\" }", L" }"},
        {L"12.5e3 , next", L", next"},
        {L"true}", L"}"},
        {L"null]", L"]"},
        {L"{\"open\": [", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        JsonCursor cursor(text);
        JsonSkipValue(cursor);
        EXPECT_EQ(std::wstring(cursor.at, cursor.end), c.rest) << text;
    }
}

// A million levels of nesting are a counter, not a million stack frames.
TEST(JsonScanner, SkipValueCrossesAMillionLevelsOfNesting) {
    for (wchar_t open : {L'[', L'{'}) {
        const wchar_t close = open == L'[' ? L']' : L'}';
        std::wstring text(1000000, open);
        text += std::wstring(1000000, close) + L",x";
        JsonCursor cursor(text);
        JsonSkipValue(cursor);
        EXPECT_EQ(std::wstring(cursor.at, cursor.end), L",x");
    }
}

}  // namespace
