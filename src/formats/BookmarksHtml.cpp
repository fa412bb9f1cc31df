#include "formats/BookmarksHtml.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "formats/ExportFile.h"
#include "model/AppState.h"
#include "model/UrlOrderWalk.h"
#include "ui/FileDialogs.h"
#include "ui/StandardDialogs.h"

namespace {

constexpr wchar_t kHeader[] =
    L"<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
    L"<!-- This is an automatically generated file.\r\n"
    L"     It will be read and overwritten.\r\n"
    L"     DO NOT EDIT! -->\r\n"
    L"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
    L"<TITLE>Bookmarks</TITLE>\r\n"
    L"<H1>Bookmarks</H1>\r\n"
    L"<DL><p>\r\n";

// FILETIME of 1970-01-01 00:00:00 UTC, in 100-nanosecond steps.
constexpr long long kUnixEpochFileTime = 116444736000000000LL;

struct Folder {
    std::wstring name;
    std::vector<const std::wstring*> urls;
};

// Where each of the catalogue's URLs is filed, built in one walk and only
// for an export that has a URL no grid row shows. A URL listed twice keeps
// its first group.
class CatalogueGroupOf {
   public:
    int Find(const std::wstring& url) {
        if (!built_) Build();
        auto it = groupOf_.find(url);
        return it == groupOf_.end() ? -1 : it->second;
    }

   private:
    void Build() {
        built_ = true;
        for (const UrlGroup& group : g_app.groups)
            for (const std::wstring& url : group.urls) groupOf_.emplace(url, group.id);
    }
    bool built_ = false;
    std::unordered_map<std::wstring_view, int> groupOf_;
};

std::unordered_map<int, const std::wstring*> GroupNamesById() {
    std::unordered_map<int, const std::wstring*> names;
    for (const UrlGroup& group : g_app.groups) names.emplace(group.id, &group.name);
    return names;
}

// One pass over the list: each URL's group is known from its row or found
// in an index of the catalogue, never by searching the groups per URL.
std::vector<Folder> SortIntoFolders(const std::vector<BookmarkLink>& links, const std::wstring& folderName) {
    const std::unordered_map<int, const std::wstring*> names = GroupNamesById();
    CatalogueGroupOf catalogue;
    std::unordered_map<int, size_t> folderOfGroup;
    std::vector<Folder> folders;
    for (const BookmarkLink& link : links) {
        const int groupId = link.groupId != kGroupFromCatalogue ? link.groupId : catalogue.Find(link.url);
        auto [slot, isNew] = folderOfGroup.emplace(groupId, folders.size());
        if (isNew) {
            auto name = names.find(groupId);
            folders.push_back({!folderName.empty()     ? folderName
                               : name != names.end()   ? *name->second
                                                       : std::wstring(L"Bookmarks"),
                               {}});
        }
        folders[slot->second].urls.push_back(&link.url);
    }
    return folders;
}

template <typename Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::wstring& url) {
    auto it = map.find(url);
    return it == map.end() ? nullptr : &it->second;
}

void AppendHtmlEscaped(std::wstring& out, std::wstring_view text) {
    for (wchar_t c : text) {
        switch (c) {
            case L'"': out += L"&quot;"; break;
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            default: out += c; break;
        }
    }
}

// A link's created time and title; null where it has none.
struct LinkValues {
    const CompactText* created = nullptr;
    const CompactText* title = nullptr;
};

// The values of an export's links. For an export of a good share of the
// catalogue both maps are walked once alongside the URL set; a few links
// are searched for one by one rather than walking 100,000 entries for them.
class LinkValueFinder {
   public:
    explicit LinkValueFinder(size_t links) {
        if (links < kFewLinks || links < g_app.allUrls.size() / 8) return;
        ordinals_.emplace(g_app.allUrls);
        values_.resize(g_app.allUrls.size());
        OrderedCursor created(g_app.createdAt);
        OrderedCursor titles(g_app.titles);
        size_t next = 0;
        for (const std::wstring& url : g_app.allUrls) {
            LinkValues& values = values_[next++];
            values.created = created.Find(url);
            values.title = titles.Find(url);
        }
    }
    LinkValues Find(const std::wstring& url) const {
        if (ordinals_) {
            const size_t ordinal = ordinals_->Find(url);
            if (ordinal != UrlOrdinals::kNone) return values_[ordinal];
        }
        return {Lookup(g_app.createdAt, url), Lookup(g_app.titles, url)};
    }

   private:
    static constexpr size_t kFewLinks = 256;
    std::optional<UrlOrdinals> ordinals_;
    std::vector<LinkValues> values_;
};

void AppendLink(std::wstring& out, const std::wstring& url, const LinkValues& values) {
    out += L"        <DT><A HREF=\"";
    AppendHtmlEscaped(out, url);
    out += L'"';
    if (const CompactText* created = values.created) {
        if (const long long seconds = BookmarkAddDate(*created); seconds > 0) {
            out += L" ADD_DATE=\"";
            out += std::to_wstring(seconds);
            out += L'"';
        }
    }
    out += L'>';
    const CompactText* title = values.title;
    AppendHtmlEscaped(out, title && !title->empty() && *title != url ? title->str() : url);
    out += L"</A>\r\n";
}

}  // namespace

std::wstring HtmlEscape(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    AppendHtmlEscaped(out, text);
    return out;
}

long long BookmarkAddDate(const std::wstring& created) {
    if (created.empty()) return 0;
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (swscanf(created.c_str(), L"%hd-%hd-%hd %hd:%hd:%hd", &year, &month, &day, &hour, &minute, &second) != 6)
        return 0;
    SYSTEMTIME calendar{};
    calendar.wYear = static_cast<WORD>(year);
    calendar.wMonth = static_cast<WORD>(month);
    calendar.wDay = static_cast<WORD>(day);
    calendar.wHour = static_cast<WORD>(hour);
    calendar.wMinute = static_cast<WORD>(minute);
    calendar.wSecond = static_cast<WORD>(second);
    FILETIME fileTime;
    if (!SystemTimeToFileTime(&calendar, &fileTime)) return 0;
    const long long ticks =
        static_cast<long long>((static_cast<unsigned long long>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime);
    const long long seconds = (ticks - kUnixEpochFileTime) / 10000000;
    return seconds > 0 ? seconds : 0;
}

std::wstring BuildBookmarksHtml(const std::vector<BookmarkLink>& links, const std::wstring& folderName) {
    std::wstring out = kHeader;
    out.reserve(out.size() + links.size() * 160);
    const LinkValueFinder values(links.size());
    for (const Folder& folder : SortIntoFolders(links, folderName)) {
        out += L"    <DT><H3>";
        AppendHtmlEscaped(out, folder.name);
        out += L"</H3>\r\n    <DL><p>\r\n";
        for (const std::wstring* url : folder.urls) AppendLink(out, *url, values.Find(*url));
        out += L"    </DL><p>\r\n";
    }
    out += L"</DL><p>\r\n";
    return out;
}

void ExportBookmarksHtmlTo(HWND owner, const std::wstring& path, const std::vector<BookmarkLink>& links,
                           const std::wstring& folderName) {
    if (links.empty()) {
        ShowMessageBox(owner, L"No URLs to export.", L"Vantrelix", MB_ICONINFORMATION);
        return;
    }
    if (!WriteExportFile(owner, path, BuildBookmarksHtml(links, folderName))) return;
    wchar_t message[320];
    swprintf(message, 320,
             L"Exported %d URL(s) to bookmarks HTML.\n\nImport this file in any browser via:\n"
             L"Chrome/Edge: Bookmarks > Import bookmarks\nFirefox: Library > Import bookmarks from HTML",
             static_cast<int>(links.size()));
    ShowMessageBox(owner, message, L"Vantrelix Export", MB_ICONINFORMATION);
}

void ExportBookmarksHtml(HWND owner, const std::vector<BookmarkLink>& links, const std::wstring& folderName) {
    if (links.empty()) {
        ShowMessageBox(owner, L"No URLs to export.", L"Vantrelix", MB_ICONINFORMATION);
        return;
    }
    const std::optional<std::wstring> path = AskSaveFilePath(
        owner, {L"Vantrelix Export Bookmarks", {{L"HTML Files (*.html)", L"*.html"}, AllFilesFilter()}, L"html"});
    if (path) ExportBookmarksHtmlTo(owner, *path, links, folderName);
}
