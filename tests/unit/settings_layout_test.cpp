// What a fresh settings file looks like: defaults, sections and keys in the
// order they are written, and its encoding.
#include <functional>

#include "settings_ini_support.h"

namespace {

// [General] keys in written order; comparing whole vectors also proves no other key is present.
const std::vector<std::wstring> kGeneralKeys = {
    L"Version",   L"ShowNewUrlNotification", L"StartVisible", L"AlwaysOnTop",     L"DarkMode",
    L"ZebraRows", L"ZebraColumns",           L"ColorCoding",  L"CheckForUpdates", L"ValidateOnCapture"};
// Valid, then one width per column, then the comma lists Order and Visible.
const std::vector<std::wstring> kColumnsKeys = {
    L"Valid",         L"IdWidth",      L"TitleWidth", L"UrlWidth",   L"TagsWidth",
    L"CreatedWidth",  L"UpdatedWidth", L"ValidWidth", L"OpensWidth", L"LastOpenedWidth",
    L"ReminderWidth", L"Order",        L"Visible"};
// One flag per CSV column, Col0 through Col10.
const std::vector<std::wstring> kCsvKeys = {L"Col0", L"Col1", L"Col2", L"Col3", L"Col4", L"Col5",
                                            L"Col6", L"Col7", L"Col8", L"Col9", L"Col10"};

}  // namespace

TEST_F(SettingsFileTest, MissingFileLoadsDefaultsAndCreatesNothing) {
    // Start from a record that differs in every flag, so a field left alone
    // by the loader shows up.
    g_settings.showNewUrlNotification = false;
    g_settings.startVisible = false;
    g_settings.alwaysOnTop = false;
    g_settings.darkMode = true;
    g_settings.zebraRows = false;
    g_settings.sortColumn = 3;
    g_settings.hotkeyModifiers = 1;
    g_settings.hotkeyKey = 0;
    g_settings.tagFilter = L"x";
    g_settings.customDatabasePath = L"C:\\x.db";
    g_settings.csvColumns[10] = false;
    g_settings.windowRectKnown = true;

    // No file exists here, since the fixture deleted it.
    LoadSettings();

    // This only proves every field was reset to Settings{}; the next lines pin the defaults
    // themselves, because a wrong default in Settings{} would pass this check.
    ExpectSameSettings(Settings{}, g_settings);
    // Control+Shift+G.
    EXPECT_EQ(g_settings.hotkeyModifiers, static_cast<unsigned>(MOD_CONTROL | MOD_SHIFT));
    EXPECT_EQ(g_settings.hotkeyKey, static_cast<unsigned>('G'));
    // Both are true by default, the opposite of what the test set.
    EXPECT_TRUE(g_settings.startVisible && g_settings.alwaysOnTop);
    // INVALID_FILE_ATTRIBUTES means the path does not exist, so loading wrote nothing.
    EXPECT_EQ(GetFileAttributesW(SettingsFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SettingsFileTest, PathIsTheExecutableWithIniExtension) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring expected = exe;
    expected = expected.substr(0, expected.rfind(L'.')) + L".ini";
    EXPECT_EQ(SettingsFilePath(), expected);
}

TEST_F(SettingsFileTest, FirstSaveWritesSectionsAndKeysInOrder) {
    struct Case {
        const char* name;
        bool windowKnown;
        std::vector<std::wstring> sections;
    };
    // [Window] appears only when windowRectKnown is set, between Hotkey and Filter; the other nine
    // sections keep their order either way.
    const Case cases[] = {
        {"no window rectangle",
         false,
         {L"General", L"Hotkey", L"Filter", L"Sort", L"Columns", L"CsvExport", L"Database", L"Links", L"Services"}},
        {"known window rectangle",
         true,
         {L"General", L"Hotkey", L"Window", L"Filter", L"Sort", L"Columns", L"CsvExport", L"Database",
          L"Links", L"Services"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture cleans only around the whole test, so each case removes the file itself to
        // get a first save.
        DeleteFileW(SettingsFilePath().c_str());
        g_settings = Settings{};
        g_settings.windowRectKnown = c.windowKnown;
        // The rectangle is set in both cases, so only windowRectKnown decides whether [Window] is
        // written.
        g_settings.windowRect = OnScreenRect();

        SaveSettings();

        // Vector equality checks both the order and that no extra section is written.
        EXPECT_EQ(IniSections(), c.sections);
        EXPECT_EQ(IniKeysOf(L"General"), kGeneralKeys);
        EXPECT_EQ(IniKeysOf(L"Hotkey"), (std::vector<std::wstring>{L"Mod", L"VK"}));
        // IniKeysOf gives an empty list for a section that is not in the file.
        EXPECT_EQ(IniKeysOf(L"Window"), c.windowKnown
                                            ? (std::vector<std::wstring>{L"Valid", L"X", L"Y", L"W", L"H"})
                                            : std::vector<std::wstring>{});
        EXPECT_EQ(IniKeysOf(L"Filter"), (std::vector<std::wstring>{L"Tag", L"Reminder"}));
        EXPECT_EQ(IniKeysOf(L"Sort"), (std::vector<std::wstring>{L"Column", L"Ascending"}));
        EXPECT_EQ(IniKeysOf(L"Columns"), kColumnsKeys);
        EXPECT_EQ(IniKeysOf(L"CsvExport"), kCsvKeys);
        EXPECT_EQ(IniKeysOf(L"Database"), std::vector<std::wstring>{L"CustomPath"});
        EXPECT_EQ(IniKeysOf(L"Links"), std::vector<std::wstring>{L"ProductSite"});
        EXPECT_EQ(IniKeysOf(L"Services"), (std::vector<std::wstring>{L"FaviconService", L"FetchPageTitles",
                                                                     L"QrService", L"ReadCopiedPictures",
                                                                     L"UpdateService"}));
    }
}

// With no file and default settings from the fixture, this checks what a first save writes.
TEST_F(SettingsFileTest, DefaultValuesAreWrittenInTheirFormats) {
    SaveSettings();
    // Mod 6 is MOD_CONTROL|MOD_SHIFT (2|4) and VK 71 is 'G'. Flags are written as 0 or 1, "no
    // sort" as -1 and lists comma-separated, and an empty string leaves nothing after '='.
    const std::pair<std::pair<const wchar_t*, const wchar_t*>, const wchar_t*> expected[] = {
        {{L"General", L"Version"}, L"1.3.5"},
        {{L"General", L"ShowNewUrlNotification"}, L"1"},
        {{L"General", L"DarkMode"}, L"0"},
        {{L"General", L"ZebraRows"}, L"1"},
        {{L"General", L"ValidateOnCapture"}, L"0"},
        {{L"Hotkey", L"Mod"}, L"6"},
        {{L"Hotkey", L"VK"}, L"71"},
        {{L"Filter", L"Tag"}, L""},
        {{L"Filter", L"Reminder"}, L""},
        {{L"Sort", L"Column"}, L"-1"},
        {{L"Sort", L"Ascending"}, L"1"},
        {{L"Columns", L"Valid"}, L"0"},
        {{L"Columns", L"IdWidth"}, L"40"},
        {{L"Columns", L"CreatedWidth"}, L"120"},
        {{L"Columns", L"ReminderWidth"}, L"130"},
        {{L"Columns", L"Order"}, L"0,1,2,3,4,5,6,7,8,9"},
        {{L"Columns", L"Visible"}, L"1,1,1,1,1,1,1,1,1,1"},
        {{L"CsvExport", L"Col10"}, L"1"},
        {{L"Database", L"CustomPath"}, L""},
        {{L"Links", L"ProductSite"}, L""},
        {{L"Services", L"FaviconService"}, L"www.google.com"},
        {{L"Services", L"FetchPageTitles"}, L"1"},
        {{L"Services", L"QrService"}, L"api.qrserver.com"},
        {{L"Services", L"ReadCopiedPictures"}, L"1"},
        {{L"Services", L"UpdateService"}, L""},
    };
    for (const auto& [where, value] : expected) {
        std::wstring actual;
        // ASSERT ends the test at a missing key, and the message names the section and key.
        ASSERT_TRUE(IniValue(where.first, where.second, &actual)) << where.first << L"/" << where.second;
        EXPECT_EQ(actual, value) << where.first << L"/" << where.second;
    }
}

// A new file is created as UTF-16 so that text outside the ANSI code page
// survives; a file that already exists keeps its encoding.
TEST_F(SettingsFileTest, NewFileIsUtf16AndKeepsNonAnsiText) {
    // Greek and CJK text, which most ANSI code pages cannot hold.
    g_settings.tagFilter = L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac";
    g_settings.customDatabasePath = L"C:\\Users\\Zo\u00eb\\\u65e5\u672c.db";
    // The copy is taken before saving, so the later checks compare against values the save cannot
    // alter.
    Settings expected = g_settings;
    SaveSettings();

    std::string bytes = ReadIniBytes();
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the UTF-16LE mark that ReadIniText looks for.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    std::wstring tag;
    ASSERT_TRUE(IniValue(L"Filter", L"Tag", &tag));
    EXPECT_EQ(tag, expected.tagFilter);

    // Resetting first proves the values come back from the file, not from what the test set.
    g_settings = Settings{};
    LoadSettings();
    EXPECT_EQ(g_settings.tagFilter, expected.tagFilter);
    EXPECT_EQ(g_settings.customDatabasePath, expected.customDatabasePath);
}

TEST_F(SettingsFileTest, ExistingAnsiFileStaysAnsiAndReadable) {
    // An ANSI file with no mark and only two keys; every other setting takes its default.
    WriteIniText(L"[General]\nDarkMode=1\n[Filter]\nTag=work\n");
    LoadSettings();
    EXPECT_TRUE(g_settings.darkMode);
    g_settings.reminderFilter = L"Due Today";
    SaveSettings();

    std::string bytes = ReadIniBytes();
    ASSERT_FALSE(bytes.empty());
    // A first byte other than FF shows the save did not switch the file to UTF-16.
    EXPECT_NE(static_cast<unsigned char>(bytes[0]), 0xFF);
    std::wstring value;
    ASSERT_TRUE(IniValue(L"Filter", L"Reminder", &value));
    EXPECT_EQ(value, L"Due Today");
    ASSERT_TRUE(IniValue(L"Filter", L"Tag", &value));
    // A key the save did not change keeps its value.
    EXPECT_EQ(value, L"work");
}

// A save writes only the keys that changed since the last one, as long as
// the file is as that save left it. The file must end as a save of every key
// leaves it, and an outside edit or a deleted file must get every key back.
TEST_F(SettingsFileTest, LaterSavesEndAsAWholeSaveAndRestoreKeysEditedOrDeletedOutside) {
    // Returns what a save of every key writes from no file for the current g_settings. It deletes
    // the file before and after, so each call leaves no file.
    const auto wholeSaveText = [] {
        DeleteFileW(SettingsFilePath().c_str());
        SaveSettings();
        const std::wstring text = ReadIniText();
        DeleteFileW(SettingsFilePath().c_str());
        return text;
    };
    struct Step {
        const char* name;
        std::function<void()> before;  // what changes between two saves
    };
    // The steps run in order on one file, each building on the state the last one left. The last
    // two steps change the file from outside rather than the settings.
    const Step steps[] = {
        {"a sort chosen", [] { g_settings.sortColumn = 3; }},
        {"nothing", [] {}},
        {"the sort dropped and the filter typed", [] {
             // Going back to the default value must also bring the file back to the default text.
             g_settings.sortColumn = -1;
             g_settings.tagFilter = L"\u00e9t\u00e9";
         }},
        {"a key taken out of the file by an editor", [] {
             std::wstring text = ReadIniText();
             const size_t at = text.find(L"Ascending=");
             ASSERT_NE(at, std::wstring::npos);
             // Erases from the key through the next '\n', so the whole Ascending line goes.
             text.erase(at, text.find(L'\n', at) + 1 - at);
             WriteIniText(text);
         }},
        {"the file deleted", [] { DeleteFileW(SettingsFilePath().c_str()); }},
    };
    // The first save from defaults gives the baseline that the first step changes.
    g_settings = Settings{};
    SaveSettings();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        SaveSettings();
        const std::wstring saved = ReadIniText();
        // Compared as whole text, so both key order and values must match.
        EXPECT_EQ(saved, wholeSaveText());
        // The whole save left no file: the next step starts from a save of
        // every key, as this step's own save began.
        SaveSettings();
    }
}
