#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/CompactText.h"

// Texts on either side of the inline limit and of plain ASCII: each reads
// back exactly, only the short ASCII ones stay off the heap, and longer
// ASCII is kept a byte a character.
TEST(CompactText, EveryTextReadsBackAsGiven) {
    const struct {
        std::wstring text;
        bool onHeap;
    } cases[] = {
        {L"", false},
        {L"2026-01-01 10:00:00", false},
        {std::wstring(23, L'x'), false},
        {std::wstring(24, L'x'), true},
        {L"2026-01-01 10:00:0\u00e9", true},
        {std::wstring(L"a\0b", 3), false},
        {L"\x7f", false},
        {L"\x80", true},
        {L"\U0001F600 smile", true},
        {L"Article number 12345 about things worth keeping", true},
        {std::wstring(300, L'\x7f'), true},
    };
    for (const auto& c : cases) {
        const CompactText kept(c.text);
        EXPECT_EQ(kept.str(), c.text);
        EXPECT_EQ(kept.size(), c.text.size());
        EXPECT_EQ(kept.empty(), c.text.empty());
        EXPECT_EQ(kept.OnHeap(), c.onHeap) << kept.size();
        EXPECT_TRUE(kept == c.text);
        const bool ascii = std::all_of(c.text.begin(), c.text.end(), [](wchar_t ch) { return ch < 0x80; });
        EXPECT_EQ(kept.AsciiChars() != nullptr, ascii);
        EXPECT_EQ(kept.WideText() != nullptr, !ascii);
        if (ascii) {
            EXPECT_EQ(std::string(kept.AsciiChars(), kept.size()), std::string(c.text.begin(), c.text.end()));
        }
    }
}

// Copies, moves and assignments between inline and heap texts, including
// assigning a text to itself, keep each value and leak nothing visible.
TEST(CompactText, CopiesMovesAndAssignmentsKeepTheirValues) {
    const std::wstring shortText = L"2020-02-02 02:02:02",
                       longText = L"a long text beyond the inline room \u00e9";
    CompactText a(shortText), b(longText);
    CompactText c = a, d = b;
    EXPECT_EQ(c.str(), shortText);
    EXPECT_EQ(d.str(), longText);
    c = b;
    d = a;
    EXPECT_EQ(c.str(), longText);
    EXPECT_EQ(d.str(), shortText);
    c = c;
    EXPECT_EQ(c.str(), longText);
    const std::wstring copy = c;
    c = copy;
    EXPECT_EQ(c.str(), longText);
    CompactText e = std::move(c);
    EXPECT_EQ(e.str(), longText);
    EXPECT_TRUE(c.empty());
    e = std::move(a);
    EXPECT_EQ(e.str(), shortText);
    e = L"";
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(L"Created: " + d, L"Created: " + shortText);

    // Long ASCII, kept a byte a character, between the other two forms.
    const std::wstring longAscii = L"Article number 12345 about things worth keeping";
    CompactText f(longAscii), g = f;
    EXPECT_EQ(g.str(), longAscii);
    f = f;
    EXPECT_EQ(f.str(), longAscii);
    g = b;
    EXPECT_EQ(g.str(), longText);
    g = f;
    EXPECT_EQ(g.str(), longAscii);
    CompactText h = std::move(g);
    EXPECT_EQ(h.str(), longAscii);
    EXPECT_TRUE(g.empty());
    h = shortText;
    EXPECT_EQ(h.str(), shortText);
    h = CompactText::FromPlainAscii("Another title, long enough for the heap");
    EXPECT_EQ(h.str(), L"Another title, long enough for the heap");
    EXPECT_TRUE(h.OnHeap());
}

// Ordering agrees with std::wstring's, whichever way each side is kept,
// so a sort by stamp or a map keyed by one is unchanged.
TEST(CompactText, OrderingMatchesTheWideTexts) {
    const std::vector<std::wstring> texts = {L"",
                                             L"2026-01-01 10:00:00",
                                             L"2026-01-01 10:00:01",
                                             L"2026-01-01 10:00:00\u00e9",
                                             L"2026",
                                             L"Z",
                                             L"a",
                                             L"\x7f",
                                             L"\x80",
                                             L"\u00e9",
                                             std::wstring(30, L'2'),
                                             std::wstring(23, L'2'),
                                             std::wstring(24, L'2')};
    for (const auto& x : texts)
        for (const auto& y : texts) {
            const CompactText cx(x), cy(y);
            EXPECT_EQ(cx <=> cy, x <=> y) << "compact both";
            EXPECT_EQ(cx <=> std::wstring_view(y), x <=> y) << "against wide";
            EXPECT_EQ(cx == cy, x == y);
        }
}
