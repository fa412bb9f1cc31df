/*
 * Reads a Chromium "Bookmarks" JSON text into a flat list of bookmarks, then files that list into
 * the catalogue. Parsing walks the top-level object and each member of "roots" with an explicit
 * stack. It records every node in start order with its parent's index, and separately the order in
 * which nodes end. Folder names are resolved only after the whole text is read, because a folder's
 * "name" may come after its "children". Filing appends each new URL to its folder's group, runs
 * the auto-tag rules over the whole catalogue, notifies the views and saves once.
 */
#include "formats/ChromiumBookmarks.h"

#include <windows.h>

#include <climits>
#include <cwchar>

#include "capture/AutoRules.h"
#include "formats/BackupDocument.h"
#include "formats/JsonImportLookups.h"
#include "formats/JsonScanner.h"
#include "model/AppState.h"
#include "model/CatalogueCounts.h"
#include "model/CatalogueViews.h"
#include "storage/Database.h"

namespace {

// The group for bookmarks whose folder resolves to none, such as those sitting directly in one of
// the browser's root folders.
constexpr wchar_t kImportedGroup[] = L"Imported Bookmarks";

// One object of the tree, in the order the objects start.
struct Node {
    // Otherwise the index in the node list of the object whose "children" array holds this node; a
    // parent always has a lower index than its children.
    int parent = -1;  // -1: a member of "roots"
    std::wstring type, name, url, date;
};

// One open object on the walk's stack: its index in the node list, and whether the cursor is
// inside its "children" array, where only child objects or the closing bracket can come.
struct Frame {
    int node;
    bool inChildren;
};

// Walks one node object and everything inside it. The cursor stands on its
// "{". Nodes are listed as they start; `finished` receives them as they end,
// which for bookmarks is file order.
// "children" that are not an array mark the file as not a bookmark file.
void WalkNodeTree(JsonCursor& cursor, std::vector<Node>& nodes, std::vector<int>& finished, bool& wrongKind) {
    // Stands in for recursion, so deep nesting grows this vector rather than the call stack.
    std::vector<Frame> stack;
    // Consumes the "{" the caller left the cursor on.
    JsonConsume(cursor);
    nodes.push_back(Node{});
    stack.push_back({static_cast<int>(nodes.size()) - 1, false});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.inChildren) {
            // Each child object gets a new node and frame. The loop restarts at once, so `frame`
            // is fetched afresh after push_back may have moved the stack's storage.
            if (JsonPeek(cursor) == JsonToken::ObjectStart) {
                JsonConsume(cursor);
                nodes.push_back(Node{frame.node, {}, {}, {}, {}});
                stack.push_back({static_cast<int>(nodes.size()) - 1, false});
                continue;
            }
            // Anything but another child object must close the array; the node then goes on
            // reading its remaining members.
            JsonExpect(cursor, JsonToken::ArrayEnd);
            frame.inChildren = false;
            JsonExpect(cursor, JsonToken::Comma);
            continue;
        }
        // A string here is a member key; anything else must end the object.
        if (JsonPeek(cursor) == JsonToken::String) {
            const std::wstring key = JsonReadString(cursor);
            JsonExpect(cursor, JsonToken::Colon);
            Node& node = nodes[static_cast<size_t>(frame.node)];
            if (key == L"type")
                node.type = JsonReadString(cursor);
            else if (key == L"name")
                node.name = JsonReadString(cursor);
            else if (key == L"url")
                node.url = JsonReadString(cursor);
            else if (key == L"date_added")
                node.date = JsonReadString(cursor);
            else if (key == L"children" && JsonPeek(cursor) == JsonToken::ArrayStart) {
                // An array "children" switches this frame into child mode instead of reading a
                // value.
                JsonConsume(cursor);
                frame.inChildren = true;
                continue;
            } else {
                // A "children" of any other kind is skipped so the scan can still reach the end,
                // but the parse will report Damaged.
                if (key == L"children") wrongKind = true;
                JsonSkipValue(cursor);
            }
            JsonExpect(cursor, JsonToken::Comma);
            continue;
        }
        // The node finishes at its closing brace, so bookmarks, which have no children, land in
        // `finished` in file order, while folders land after their contents.
        JsonExpect(cursor, JsonToken::ObjectEnd);
        finished.push_back(frame.node);
        stack.pop_back();
        // The parent is back in child mode, where a comma or "]" follows the finished child.
        if (!stack.empty()) JsonExpect(cursor, JsonToken::Comma);  // between two children
    }
}

// Walks each member of "roots" whose value is an object as a tree whose top node has parent -1.
// Values of other kinds are skipped without marking the file as the wrong kind.
void WalkRoots(JsonCursor& cursor, std::vector<Node>& nodes, std::vector<int>& finished, bool& wrongKind) {
    JsonConsume(cursor);  // "{"
    while (JsonPeek(cursor) == JsonToken::String) {
        JsonReadString(cursor);
        JsonExpect(cursor, JsonToken::Colon);
        if (JsonPeek(cursor) == JsonToken::ObjectStart)
            WalkNodeTree(cursor, nodes, finished, wrongKind);
        else
            JsonSkipValue(cursor);
        JsonExpect(cursor, JsonToken::Comma);
    }
    JsonExpect(cursor, JsonToken::ObjectEnd);
}

// Which node's name is the folder for each node's children (-1: no folder).
// Parents start before their children, so one forward pass settles all.
std::vector<int> ChildFolders(const std::vector<Node>& nodes) {
    // `childFolder[i]` is the node whose name labels node i's children, or -1 when no named folder
    // is in force.
    std::vector<int> childFolder(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int inForce = nodes[i].parent < 0 ? -1 : childFolder[static_cast<size_t>(nodes[i].parent)];
        const std::wstring& name = nodes[i].name;
        // A named folder that is not a browser root labels its own children; an unnamed one or a
        // root passes on its parent's folder. For example, the root "Bookmarks bar" (node 0) gives
        // -1, its child folder "Work" (node 1) gives 1, and a bookmark under node 1 is filed under
        // "Work".
        childFolder[i] = name.empty() || IsChromiumRootFolder(name) ? inForce : static_cast<int>(i);
    }
    return childFolder;
}

}  // namespace

// Exact, case-sensitive match against both the display names and the key-style names of the roots.
bool IsChromiumRootFolder(std::wstring_view name) {
    for (const wchar_t* root :
         {L"Bookmarks bar", L"bookmark_bar", L"Other bookmarks", L"other", L"Mobile bookmarks", L"synced"})
        if (name == root) return true;
    return false;
}

ChromiumParse ParseChromiumBookmarks(std::wstring_view text, std::vector<ChromiumBookmark>& bookmarks) {
    // The list is filled only after every check below passes, so any result but Ok leaves it
    // empty.
    bookmarks.clear();
    JsonCursor cursor(text);
    if (JsonPeek(cursor) != JsonToken::ObjectStart) return ChromiumParse::NotAnObject;
    std::vector<Node> nodes;
    std::vector<int> finished;
    JsonConsume(cursor);
    bool wrongKind = false;
    while (JsonPeek(cursor) == JsonToken::String) {
        const std::wstring key = JsonReadString(cursor);
        JsonExpect(cursor, JsonToken::Colon);
        if (key == L"roots" && JsonPeek(cursor) == JsonToken::ObjectStart) {
            WalkRoots(cursor, nodes, finished, wrongKind);
        } else {
            // A "roots" that is not an object is skipped and reported as Damaged only after the
            // whole text is scanned.
            if (key == L"roots") wrongKind = true;
            JsonSkipValue(cursor);
        }
        JsonExpect(cursor, JsonToken::Comma);
    }
    if (JsonPeek(cursor) != JsonToken::ObjectEnd) return ChromiumParse::Damaged;
    JsonConsume(cursor);
    // Nothing may follow the top-level object.
    if (JsonPeek(cursor) != JsonToken::End || wrongKind) return ChromiumParse::Damaged;

    const std::vector<int> childFolder = ChildFolders(nodes);
    // Walks nodes in end order, which keeps bookmarks in file order. Nodes whose type is not
    // "url", and url nodes without an address, are dropped.
    for (int index : finished) {
        Node& node = nodes[static_cast<size_t>(index)];
        if (node.type != L"url" || node.url.empty()) continue;
        // A bookmark's folder comes from its parent's entry, and -1 becomes an empty folder name.
        const int folder = node.parent < 0 ? -1 : childFolder[static_cast<size_t>(node.parent)];
        // Moving is possible because the node list is local and each node is visited once.
        bookmarks.push_back({folder < 0 ? std::wstring() : nodes[static_cast<size_t>(folder)].name,
                             std::move(node.name), std::move(node.url), std::move(node.date)});
    }
    return ChromiumParse::Ok;
}

std::wstring ChromiumDateText(std::wstring_view dateAdded) {
    // Microseconds times 10 gives 100-nanosecond ticks since 1601-01-01, the unit and epoch of
    // FILETIME, so no epoch shift is needed.
    const long long microseconds = ParseLeadingInt64(dateAdded);
    // The upper bound keeps the multiplication by 10 from overflowing; zero, negative or
    // non-numeric text gives an empty stamp.
    if (microseconds <= 0 || microseconds > LLONG_MAX / 10) return std::wstring();
    const unsigned long long ticks = static_cast<unsigned long long>(microseconds) * 10;
    // FILETIME holds the 64-bit tick count as low and high 32-bit halves.
    FILETIME fileTime{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME t{};
    // The fields come out in UTC, and no local-time conversion follows.
    if (!FileTimeToSystemTime(&fileTime, &t)) return std::wstring();
    // The 19-character stamp fits with room to spare.
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
             t.wSecond);
    return text;
}

ChromiumImportCounts FileChromiumBookmarks(const std::vector<ChromiumBookmark>& bookmarks) {
    ChromiumImportCounts counts;
    {
        ImportGroupIndex groups;
        // Filled on first need only, so every undated bookmark of one import shares one stamp.
        std::wstring now;  // one stamp for the bookmarks without a usable date
        for (const ChromiumBookmark& bookmark : bookmarks) {
    AppState& app = EditCatalogue();
            // Because each filed URL is inserted into allUrls below, a URL listed twice in the
            // file is filed and counted only once.
            if (app.allUrls.count(bookmark.url)) continue;
            bool created = false;
            // Looks the folder up among the groups, appending a new group when none matches. The
            // returned position indexes `app.groups` below.
            const size_t position =
                groups.FindOrAppend(bookmark.folder.empty() ? kImportedGroup : bookmark.folder, created);
            if (created) ++counts.groupsCreated;
            // A bookmark with an empty name stores no title.
            if (!bookmark.title.empty()) app.titles[bookmark.url] = bookmark.title;
            std::wstring stamp = ChromiumDateText(bookmark.dateAdded);
            if (stamp.empty()) {
                if (now.empty()) now = NowTimestamp();
                stamp = now;
            }
            app.createdAt[bookmark.url] = std::move(stamp);
            UncountUrl(bookmark.url);
            app.allUrls.insert(bookmark.url);
            CountUrl(bookmark.url);
            // New URLs go at the end of their group, in file order.
            app.groups[position].urls.push_back(bookmark.url);
            ++counts.urlsAdded;
            NotifyUrlFiled(bookmark.url);
        }
    }
    // Every URL, not only the new ones: a rule added since an earlier
    // import reaches what that import brought.
    AutoTagPass tagging;
    // Goes over the whole catalogue, so it runs even when this import added nothing.
    for (const UrlGroup& group : g_app.groups)
        for (const std::wstring& url : group.urls) tagging.Apply(url);

    // The views are told and the catalogue is saved once per import, whatever the counts.
    NotifyTagsChanged();
    NotifyGroupsChanged();
    NotifyRowsAndColumnsChanged();
    SaveCatalogue();
    return counts;
}
