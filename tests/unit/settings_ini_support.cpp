/*
 * Test helpers that read and write the settings file directly through Win32, so tests can plant
 * hand-written text or inspect what SaveSettings wrote. Bytes that begin with FF FE are decoded as
 * UTF-16LE; anything else is decoded as the system ANSI code page. Lines splits the text, and the
 * section and key parsers build on it, each re-reading the file on every call. The fixture deletes
 * the file and resets g_settings before and after each test, so every test starts with no file and
 * default settings.
 */
#include "settings_ini_support.h"

namespace {

// Splits on '\n' and drops a trailing '\r' from each piece; blank lines inside the text are kept,
// but the empty piece after a final newline is not, so "a\r\nb\r\n" gives {"a","b"} and "" gives
// nothing.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    // "<=" makes a last line without a newline still get visited; start only passes the size after
    // the final piece.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (!(end == text.size() && line.empty())) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Returns the raw bytes, or an empty string when the file cannot be opened, such as when it does
// not exist. It reads 4096-byte chunks until ReadFile fails or returns zero bytes at end of file.
std::string ReadIniBytes() {
    HANDLE file = CreateFileW(SettingsFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(file, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(file);
    return bytes;
}

std::wstring ReadIniText() {
    std::string bytes = ReadIniBytes();
    // After the UTF-16LE byte order mark, the bytes are copied as wchar_t units without the mark;
    // an odd trailing byte is lost to the division, e.g. 7 bytes give (7-2)/2 = 2 characters.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::wstring text((bytes.size() - 2) / 2, L'\0');
        memcpy(text.data(), bytes.data() + 2, text.size() * 2);
        return text;
    }
    // Checked after the mark test so MultiByteToWideChar is never called with a zero length.
    if (bytes.empty()) return {};
    // The first call only sizes the result, and the second fills it.
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

// Writes an ANSI file with no byte order mark, like one edited by hand, so characters outside the
// code page cannot be written. Each '\n' gets a '\r' before it, so callers pass text with bare
// '\n' endings.
void WriteIniText(const std::wstring& text) {
    std::wstring crlf;
    for (wchar_t c : text) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    int n = WideCharToMultiByte(CP_ACP, 0, crlf.data(), static_cast<int>(crlf.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, crlf.data(), static_cast<int>(crlf.size()), bytes.data(), n, nullptr,
                        nullptr);
    // CREATE_ALWAYS truncates any existing file; the ASSERT returns from this void function on
    // failure, skipping the write.
    HANDLE file = CreateFileW(SettingsFilePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Every header's name in file order, duplicates kept.
std::vector<std::wstring> IniSections() {
    std::vector<std::wstring> sections;
    for (const std::wstring& line : Lines(ReadIniText())) {
        if (line.size() >= 2 && line.front() == L'[' && line.back() == L']')
            sections.push_back(line.substr(1, line.size() - 2));
    }
    return sections;
}

// Splits each line at its first '=' without trimming, so "a = b" gives key "a " and value " b".
// Lines without '=' are skipped, and keys above the first header get an empty section.
std::vector<IniLine> IniKeyLines() {
    std::vector<IniLine> result;
    std::wstring section;
    for (const std::wstring& line : Lines(ReadIniText())) {
        if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        result.push_back({section, line.substr(0, eq), line.substr(eq + 1)});
    }
    return result;
}

std::vector<std::wstring> IniKeysOf(const std::wstring& section) {
    std::vector<std::wstring> keys;
    for (const IniLine& l : IniKeyLines())
        if (l.section == section) keys.push_back(l.key);
    return keys;
}

// The first match wins when a key repeats; *value is untouched when false is returned.
bool IniValue(const std::wstring& section, const std::wstring& key, std::wstring* value) {
    for (const IniLine& l : IniKeyLines()) {
        if (l.section == section && l.key == key) {
            *value = l.value;
            return true;
        }
    }
    return false;
}

// Collects every non-empty line, with or without '=', under each header that matches exactly; a
// repeated header contributes both bodies.
std::vector<std::wstring> IniSectionLines(const std::wstring& section) {
    std::vector<std::wstring> result;
    bool inside = false;
    for (const std::wstring& line : Lines(ReadIniText())) {
        if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
            inside = line == L"[" + section + L"]";
            continue;
        }
        if (inside && !line.empty()) result.push_back(line);
    }
    return result;
}

// DeleteFileW fails quietly when there is no file, which is the usual case here.
void SettingsFileTest::SetUp() {
    DeleteFileW(SettingsFilePath().c_str());
    g_settings = Settings{};
}

void SettingsFileTest::TearDown() {
    DeleteFileW(SettingsFilePath().c_str());
    g_settings = Settings{};
}

void ExpectSameSettings(const Settings& e, const Settings& a) {
// #f turns the field expression into the failure message, e.g. "windowRect.left".
#define EXPECT_FIELD(f) EXPECT_EQ(e.f, a.f) << #f
    EXPECT_FIELD(showNewUrlNotification);
    EXPECT_FIELD(startVisible);
    EXPECT_FIELD(alwaysOnTop);
    EXPECT_FIELD(darkMode);
    EXPECT_FIELD(zebraRows);
    EXPECT_FIELD(zebraColumns);
    EXPECT_FIELD(colorCoding);
    EXPECT_FIELD(checkForUpdates);
    EXPECT_FIELD(validateOnCapture);
    EXPECT_FIELD(windowRect.left);
    EXPECT_FIELD(windowRect.top);
    EXPECT_FIELD(windowRect.right);
    EXPECT_FIELD(windowRect.bottom);
    EXPECT_FIELD(windowRectKnown);
    EXPECT_FIELD(sortColumn);
    EXPECT_FIELD(sortAscending);
    EXPECT_FIELD(columnWidthsValid);
    EXPECT_FIELD(columnWidths);
    EXPECT_FIELD(columnOrder);
    EXPECT_FIELD(columnVisible);
    EXPECT_FIELD(tagFilter);
    EXPECT_FIELD(reminderFilter);
    EXPECT_FIELD(hotkeyModifiers);
    EXPECT_FIELD(hotkeyKey);
    EXPECT_FIELD(csvColumns);
    EXPECT_FIELD(customDatabasePath);
    EXPECT_FIELD(productSite);
    EXPECT_FIELD(faviconService);
    EXPECT_FIELD(fetchPageTitles);
#undef EXPECT_FIELD
}

// A 300 by 200 rectangle placed 30 px right and 20 px down from the primary work area's top left
// corner.
RECT OnScreenRect() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return RECT{work.left + 30, work.top + 20, work.left + 330, work.top + 220};
}
