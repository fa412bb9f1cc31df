// Ordering many texts at once must give exactly the order of a stable
// comparison sort: equal texts in index order, shorter before longer, code
// units compared as unsigned 16-bit values.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "model/TextOrder.h"

namespace {

std::vector<size_t> ReferenceOrder(const std::vector<std::wstring>& texts) {
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a] < texts[b]; });
    return order;
}

std::vector<size_t> OrderOf(const std::vector<std::wstring>& texts) {
    std::vector<std::wstring_view> views(texts.begin(), texts.end());
    return TextOrder(views);
}

// Copies of `texts` enough times over that every range is longer than the
// few that are finished by plain comparisons.
std::vector<std::wstring> Repeated(const std::vector<std::wstring>& texts, int times) {
    std::vector<std::wstring> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), texts.rbegin(), texts.rend());
    return all;
}

TEST(TextOrder, MatchesAStableSortOfTheTexts) {
    const std::wstring withZero(L"https://a.example/\0", 19);
    const std::wstring twoZeros(L"https://a.example/\0\0", 20);
    struct Case {
        const char* name;
        std::vector<std::wstring> texts;
    } cases[] = {
        {"nothing", {}},
        {"one", {L"https://a.example/"}},
        {"equal texts keep their order", Repeated({L"https://a.example/x"}, 40)},
        {"a text before every longer one it begins",
         Repeated(
             {L"https://a.example/", L"https://a.example", L"https://a.example/page", L"https://a.e", L""},
             9)},
        {"units past the first eight and past sixteen",
         Repeated({L"https://www.site0001.example/a", L"https://www.site0001.example/b",
                   L"https://www.site0002.example/a", L"https://www.site0001.exampla/z",
                   L"http://www.site0001.example/a"},
                  9)},
        {"trailing zero units against the end of a text",
         Repeated({L"https://a.example/", withZero, twoZeros, L"https://a.example/\x01"}, 9)},
        {"units above 0x7FFF compare as unsigned",
         Repeated({L"https://\xFFFF.example/", L"https://\xD83D\xDE00.example/", L"https://\xE000.example/",
                   L"https://A.example/", L"https://\x00E9.example/"},
                  9)},
    };
    for (const Case& c : cases) EXPECT_EQ(OrderOf(c.texts), ReferenceOrder(c.texts)) << c.name;
}

// Many URLs under few hosts, with repeats: long shared beginnings, runs that
// split over several rounds, and duplicates far apart.
TEST(TextOrder, MatchesAStableSortOfManyGeneratedUrls) {
    std::mt19937 rng(12);
    const wchar_t* words[] = {L"news", L"a", L"article", L"archive", L"x", L"2024", L"read", L""};
    std::vector<std::wstring> urls;
    for (int i = 0; i < 20000; ++i) {
        std::wstring url =
            (rng() % 5 ? L"https://www.site" : L"http://site") + std::to_wstring(rng() % 40) + L".example/";
        for (unsigned k = rng() % 5; k > 0; --k) url += std::wstring(words[rng() % 8]) + L"/";
        if (rng() % 3 == 0) url += std::to_wstring(rng() % 50);
        urls.push_back(url);
    }
    EXPECT_EQ(OrderOf(urls), ReferenceOrder(urls));
}

}  // namespace
