#include "CatalogueCommandTest.h"

#include "DialogTestSupport.h"
#include "model/Undo.h"
#include "storage/Database.h"
#include "unit/storage_test_support.h"

namespace {

constexpr int kPromptEntryId = 102;
constexpr int kMessageTextId = 101;

// Every "Section/Key" of the settings file with its value.
std::map<std::wstring, std::wstring> IniEntries(const std::wstring& path) {
    std::map<std::wstring, std::wstring> entries;
    std::wstring names(64 * 1024, L'\0');
    names.resize(GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), path.c_str()));
    for (const wchar_t* section = names.c_str(); *section; section += wcslen(section) + 1) {
        std::wstring lines(64 * 1024, L'\0');
        lines.resize(GetPrivateProfileSectionW(section, lines.data(), static_cast<DWORD>(lines.size()), path.c_str()));
        for (const wchar_t* line = lines.c_str(); *line; line += wcslen(line) + 1) {
            const std::wstring text = line;
            const size_t equals = text.find(L'=');
            if (equals == std::wstring::npos) continue;
            const std::wstring key = text.substr(0, equals);
            // The automatic column widths follow the longest title and URL
            // shown, so a command that removes rows may change them; the
            // user set none of them.
            if (std::wstring(section) == L"Columns" && key.size() > 5 &&
                key.compare(key.size() - 5, 5, L"Width") == 0 && !g_settings.columnWidthsValid)
                continue;
            entries[std::wstring(section) + L"/" + key] = text.substr(equals + 1);
        }
    }
    return entries;
}

// When the settings file was last written; zero when it cannot be read.
ULONGLONG LastWritten(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

DialogSequence::DialogSequence(std::vector<DialogStep> steps) : steps_(std::move(steps)) {
    if (!steps_.empty()) Watch(0);
}

void DialogSequence::Watch(size_t step) {
    watchers_.push_back(std::make_unique<DialogAnswer>(steps_[step].caption, [this, step](HWND dialog) {
        ++answered_;
        if (step + 1 < steps_.size()) Watch(step + 1);
        steps_[step].answer(dialog);
    }));
}

namespace {
UnexpectedDialogs* g_unexpected = nullptr;
}

UnexpectedDialogs::UnexpectedDialogs() {
    g_unexpected = this;
    timer_ = SetTimer(nullptr, 0, 20, OnTimer);
}

UnexpectedDialogs::~UnexpectedDialogs() {
    KillTimer(nullptr, timer_);
    if (g_unexpected == this) g_unexpected = nullptr;
}

void CALLBACK UnexpectedDialogs::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_unexpected) return;
    auto close = [](HWND window, LPARAM) -> BOOL {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (wcscmp(className, L"#32770") == 0 && IsWindowVisible(window)) {
            g_unexpected->captions_.push_back(CaptionOf(window));
            EndDialog(window, IDCANCEL);
        }
        return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), close, 0);
}

std::function<void(HWND)> Type(const std::wstring& text, std::wstring* shown) {
    return [text, shown](HWND dialog) {
        HWND entry = GetDlgItem(dialog, kPromptEntryId);
        if (shown) *shown = ItemText(dialog, kPromptEntryId);
        SendMessageW(entry, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        TypeText(entry, text);
        ClickButton(dialog, IDOK);
    };
}

std::function<void(HWND)> CancelPrompt(std::wstring* shown) {
    return [shown](HWND dialog) {
        if (shown) *shown = ItemText(dialog, kPromptEntryId);
        ClickButton(dialog, IDCANCEL);
    };
}

std::function<void(HWND)> Press(int button, std::wstring* text) {
    return [button, text](HWND dialog) {
        if (text) *text = ItemText(dialog, kMessageTextId);
        ClickButton(dialog, button);
    };
}

void CatalogueCommandTest::SetUp() {
    MainWindowTest::SetUp();
    undoSlot = UndoSnapshot{};
    redoSlot = UndoSnapshot{};
    StartWindow();
    if (commandsLeavePreferences_) KeepIni();
}

void CatalogueCommandTest::TearDown() {
    if (commandsLeavePreferences_ && g_mainWindow) ExpectIniUntouched();
    g_grid.contextGroupId = -1;
    MainWindowTest::TearDown();
}

void CatalogueCommandTest::Command(UINT id) { SendMessageW(g_mainWindow, WM_COMMAND, id, 0); }

int CatalogueCommandTest::File(const std::wstring& group, const std::vector<std::wstring>& urls) {
    const int id = FindOrCreateGroup(group);
    for (const std::wstring& url : urls) AddUrlToGroup(id, url);
    RefreshGridWithColumns();
    SaveCatalogue();
    return id;
}

std::vector<std::string> CatalogueCommandTest::StoredGroups() {
    return RawDb(dbPath_).Column("SELECT name FROM groups ORDER BY sort_order;");
}

std::vector<std::string> CatalogueCommandTest::StoredTags() {
    return RawDb(dbPath_).Column("SELECT name FROM tags ORDER BY name;");
}

std::vector<std::string> CatalogueCommandTest::StoredLinks() {
    return RawDb(dbPath_).Column(
        "SELECT u.url || ' ' || t.name FROM url_tags l JOIN urls u ON u.id = l.url_id JOIN tags t ON t.id = "
        "l.tag_id ORDER BY u.url, t.name;");
}

int CatalogueCommandTest::RowOf(const std::wstring& url) {
    for (size_t row = 0; row < g_grid.visibleRows.size(); ++row)
        if (g_grid.visibleRows[row].url == url) return static_cast<int>(row);
    return -1;
}

std::vector<std::wstring> CatalogueCommandTest::GroupNames() {
    std::vector<std::wstring> names;
    for (const UrlGroup& group : g_app.groups) names.push_back(group.name);
    return names;
}

void CatalogueCommandTest::KeepIni() {
    SaveSettings();
    iniBytes_ = FileBytes(SettingsFilePath());
    iniWritten_ = LastWritten(SettingsFilePath());
    iniEntries_ = IniEntries(SettingsFilePath());
    ASSERT_FALSE(iniEntries_.empty()) << "no settings file was written";
}

void CatalogueCommandTest::ExpectIniUntouched() {
    EXPECT_EQ(FileBytes(SettingsFilePath()), iniBytes_) << "a command wrote the settings file";
    EXPECT_EQ(LastWritten(SettingsFilePath()), iniWritten_) << "a command wrote the settings file again";
    SaveSettings();
    const auto now = IniEntries(SettingsFilePath());
    for (const auto& [key, value] : iniEntries_) {
        auto found = now.find(key);
        EXPECT_TRUE(found != now.end() && found->second == value)
            << testing::PrintToString(key) << " was " << testing::PrintToString(value) << ", now "
            << testing::PrintToString(found == now.end() ? std::wstring(L"(missing)") : found->second);
    }
    EXPECT_EQ(now.size(), iniEntries_.size());
    KeepIni();
}

std::wstring CatalogueCommandTest::SavedIniValue(const wchar_t* section, const wchar_t* key) {
    KeepIni();
    wchar_t value[512] = L"(missing)";
    GetPrivateProfileStringW(section, key, L"(missing)", value, 512, SettingsFilePath().c_str());
    return value;
}
