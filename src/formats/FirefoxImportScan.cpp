// The forward scan over a bookmark file and the two small text readers it
// uses for headings, link texts and attributes.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "formats/FirefoxImport.h"

namespace {

constexpr size_t npos = std::wstring::npos;

// FILETIME of 1970-01-01 00:00:00 UTC, in 100-nanosecond steps.
constexpr long long kUnixEpochFileTime = 116444736000000000LL;
constexpr long long kTicksPerSecond = 10000000LL;

wchar_t FoldLetter(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

bool IsTrimmed(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool MatchesFoldedAt(std::wstring_view text, size_t at, std::wstring_view lowerPattern) {
    if (text.size() - at < lowerPattern.size()) return false;
    for (size_t i = 0; i < lowerPattern.size(); ++i)
        if (FoldLetter(text[at + i]) != lowerPattern[i]) return false;
    return true;
}

// The next occurrence, at or after a position, of a lower-case pattern that
// starts with a character other than a letter, ignoring the letter case of
// the text. The answer of the last search is kept: while the position has
// not passed it, it is still the next occurrence, so a scan that asks from
// ever later positions reads the text once per pattern, whether the pattern
// is frequent, rare or absent.
class NextOccurrence {
   public:
    NextOccurrence(const std::wstring& text, std::wstring_view lowerPattern)
        : text_(text), pattern_(lowerPattern) {}

    size_t From(size_t position) {
        if (!searched_ || position < searchedFrom_ || (found_ != npos && found_ < position)) {
            found_ = Search(position);
            searchedFrom_ = position;
            searched_ = true;
        }
        return found_;
    }

   private:
    size_t Search(size_t from) const {
        for (size_t at = text_.find(pattern_[0], from); at != npos; at = text_.find(pattern_[0], at + 1))
            if (MatchesFoldedAt(text_, at, pattern_)) return at;
        return npos;
    }

    const std::wstring& text_;
    std::wstring_view pattern_;
    bool searched_ = false;
    size_t searchedFrom_ = 0;
    size_t found_ = npos;
};

// Each entity replaced everywhere, one kind after the other: "&amp;lt;"
// therefore ends up as "<".
std::wstring DecodeEntitiesInPasses(std::wstring text) {
    static constexpr struct {
        std::wstring_view entity;
        wchar_t character;
    } kEntities[] = {{L"&amp;", L'&'},   {L"&lt;", L'<'},    {L"&gt;", L'>'},   {L"&quot;", L'"'},
                     {L"&#39;", L'\''},  {L"&apos;", L'\''}, {L"&nbsp;", L' '}};
    for (const auto& entity : kEntities) {
        size_t at = text.find(entity.entity);
        if (at == npos) continue;
        std::wstring out;
        out.reserve(text.size());
        size_t copied = 0;
        for (; at != npos; at = text.find(entity.entity, copied)) {
            out.append(text, copied, at - copied);
            out += entity.character;
            copied = at + entity.entity.size();
        }
        out.append(text, copied, npos);
        text = std::move(out);
    }
    return text;
}

// An attribute value as a browser reads it: each entity decoded once, so
// that an address written with "&amp;" for "&" (as every exporter, ours
// included, writes it) comes back as it was catalogued.
std::wstring DecodeAttributeEntities(std::wstring_view value) {
    static constexpr struct {
        std::wstring_view entity;
        wchar_t character;
    } kEntities[] = {{L"&amp;", L'&'},   {L"&lt;", L'<'},    {L"&gt;", L'>'},   {L"&quot;", L'"'},
                     {L"&#39;", L'\''},  {L"&apos;", L'\''}, {L"&nbsp;", L' '}};
    std::wstring out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
        bool decoded = false;
        if (value[i] == L'&') {
            for (const auto& entity : kEntities) {
                if (value.substr(i, entity.entity.size()) != entity.entity) continue;
                out += entity.character;
                i += entity.entity.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) out += value[i++];
    }
    return out;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool IsWebAddress(std::wstring_view href) {
    return StartsWith(href, L"http://") || StartsWith(href, L"https://") || StartsWith(href, L"ftp://");
}

bool IsRootFolderName(const std::wstring& name) {
    return name == L"Bookmarks Menu" || name == L"Bookmarks Toolbar" || name == L"Other Bookmarks" ||
           name == L"Mobile Bookmarks" || name == L"Bookmarks bar";
}

// The decimal number at the start of the text, read as _wtoll reads it
// (leading blanks, an optional sign, digits up to the first other
// character); false when it does not fit in 64 bits.
bool ReadInteger(std::wstring_view text, long long& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    unsigned long long magnitude = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - L'0');
        if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) return false;
    }
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

// ADD_DATE counts seconds since 1970 in UTC; the stamp keeps UTC. Empty
// when there is no usable date (missing, 0, negative, beyond the calendar).
std::wstring CreatedFromAddDate(const std::wstring& addDate) {
    long long seconds = 0;
    if (addDate.empty() || !ReadInteger(addDate, seconds) || seconds <= 0) return {};
    if (seconds > (LLONG_MAX - kUnixEpochFileTime) / kTicksPerSecond) return {};
    const unsigned long long ticks = static_cast<unsigned long long>(seconds * kTicksPerSecond + kUnixEpochFileTime);
    FILETIME fileTime{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME calendar;
    if (!FileTimeToSystemTime(&fileTime, &calendar)) return {};
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04d-%02d-%02d %02d:%02d:%02d", calendar.wYear, calendar.wMonth, calendar.wDay,
             calendar.wHour, calendar.wMinute, calendar.wSecond);
    return stamp;
}

class Scanner {
   public:
    explicit Scanner(const std::wstring& text) : text_(text) {
        scan_.folders.push_back(kImportedBookmarksGroup);
        stack_.push_back(0);
    }

    FirefoxScan Run() {
        size_t position = 0;
        while (position < text_.size()) {
            const size_t list = listStart_.From(position);
            const size_t listEnd = listEnd_.From(position);
            const size_t heading = heading_.From(position);
            const size_t link = link_.From(position);
            const size_t at = std::min(std::min(list, listEnd), std::min(heading, link));
            if (at == npos) break;
            position = at + 3;
            if (at == listEnd) {
                if (stack_.size() > 1) stack_.pop_back();
                position = at + 5;
            } else if (at == heading) {
                position = OnHeading(at, position);
            } else if (at == link) {
                position = OnLink(at, position);
            }
        }
        return std::move(scan_);
    }

   private:
    size_t OnHeading(size_t at, size_t next) {
        const size_t close = headingEnd_.From(at);
        if (close == npos) return next;
        std::wstring name = ExtractElementText(text_, at, close);
        if (name.empty() || IsRootFolderName(name)) {
            stack_.push_back(0);
        } else {
            stack_.push_back(scan_.folders.size());
            scan_.folders.push_back(std::move(name));
        }
        return close + 5;
    }

    size_t OnLink(size_t at, size_t next) {
        const size_t close = linkEnd_.From(at);
        if (close == npos) return next;
        const size_t tagEnd = tagEnd_.From(at);
        if (tagEnd == npos || tagEnd > close) return next;
        const std::wstring_view tag = std::wstring_view(text_).substr(at, tagEnd - at + 1);
        std::wstring url = DecodeAttributeEntities(GetTagAttribute(tag, L"href"));
        if (IsWebAddress(url)) {
            if (url.back() == L'/') url.pop_back();
            scan_.bookmarks.push_back({stack_.back(), std::move(url), ExtractElementText(text_, at, close),
                                       CreatedFromAddDate(GetTagAttribute(tag, L"add_date"))});
        }
        return close + 4;
    }

    const std::wstring& text_;
    FirefoxScan scan_;
    std::vector<size_t> stack_;  // folder indices; the bottom one is never removed
    NextOccurrence listStart_{text_, L"<dl"};
    NextOccurrence listEnd_{text_, L"</dl"};
    NextOccurrence heading_{text_, L"<h3"};
    NextOccurrence link_{text_, L"<a "};
    NextOccurrence headingEnd_{text_, L"</h3>"};
    NextOccurrence linkEnd_{text_, L"</a>"};
    NextOccurrence tagEnd_{text_, L">"};
};

}  // namespace

FirefoxScan ScanFirefoxBookmarks(const std::wstring& text) { return Scanner(text).Run(); }

std::wstring ExtractElementText(const std::wstring& text, size_t start, size_t end) {
    if (start >= text.size()) return {};
    end = std::min(end, text.size());
    if (start >= end) return {};
    const std::wstring_view span = std::wstring_view(text).substr(start, end - start);
    const size_t tagEnd = span.find(L'>');
    if (tagEnd == npos) return {};
    size_t first = tagEnd + 1;
    size_t last = std::min(span.find(L'<', first), span.size());
    while (first < last && IsTrimmed(span[first])) ++first;
    while (last > first && IsTrimmed(span[last - 1])) --last;
    if (first == last) return {};
    return DecodeEntitiesInPasses(std::wstring(span.substr(first, last - first)));
}

std::wstring GetTagAttribute(std::wstring_view tag, std::wstring_view name) {
    if (name.empty()) return {};
    std::wstring lowerName(name);
    for (wchar_t& c : lowerName) c = FoldLetter(c);
    size_t at = npos;
    for (size_t i = 0; i + lowerName.size() <= tag.size(); ++i)
        if (MatchesFoldedAt(tag, i, lowerName)) {
            at = i;
            break;
        }
    if (at == npos) return {};
    size_t i = at + lowerName.size();
    while (i < tag.size() && (tag[i] == L' ' || tag[i] == L'=')) ++i;
    if (i == tag.size()) return {};
    if (tag[i] == L'"' || tag[i] == L'\'') {
        const size_t close = tag.find(tag[i], i + 1);
        if (close == npos) return {};
        return std::wstring(tag.substr(i + 1, close - i - 1));
    }
    const size_t stop = tag.find_first_of(L" \t\r\n>", i);
    return std::wstring(tag.substr(i, stop == npos ? npos : stop - i));
}
