/*
 * Builds the constant table of INI keys that loading and saving walk. Each entry names a section
 * and key, a kind, a default and an accessor function that returns a reference to the matching
 * Settings field. The builder functions all start from Version and then overwrite only the fields
 * their kind uses, so every other field keeps SettingKey's defaults. SettingKeys hands the table
 * out as a span.
 */
#include "settings/SettingsKeys.h"

namespace {

// Each instantiation is a separate non-capturing function, so its address fits SettingKey's plain
// accessor pointers; the return type follows the member, e.g. bool& for a bool member.
template <auto Member>
auto& FieldOf(Settings& s) {
    return s.*Member;
}
// The column index is a template argument, so every width key gets its own accessor function
// instead of carrying an index.
template <size_t I>
int& WidthOf(Settings& s) {
    return s.columnWidths[I];
}
// Same scheme for the CSV flags; the table uses indexes 0 through 10.
template <size_t I>
bool& CsvColumnOf(Settings& s) {
    return s.csvColumns[I];
}

// The base every other builder copies: only section and key are set, so accessors stay null and
// low..high stays INT_MIN..INT_MAX until a builder or InRange changes them.
SettingKey Version(const wchar_t* section, const wchar_t* key) {
    SettingKey k;
    k.section = section;
    k.key = key;
    k.kind = KeyKind::Version;
    return k;
}

// The bool default is kept as 1 or 0 in the int defaultValue that every kind shares.
SettingKey Flag(const wchar_t* section, const wchar_t* key, bool defaultValue, bool& (*field)(Settings&),
                const wchar_t* legacyKey = nullptr) {
    SettingKey k = Version(section, key);
    k.kind = KeyKind::Flag;
    k.defaultValue = defaultValue ? 1 : 0;
    k.flag = field;
    k.legacyKey = legacyKey;
    return k;
}

// The default is cast so it fits the shared int field; the defaults used in the table are small.
SettingKey Unsigned(const wchar_t* section, const wchar_t* key, unsigned defaultValue,
                    unsigned& (*field)(Settings&)) {
    SettingKey k = Version(section, key);
    k.kind = KeyKind::Unsigned;
    k.defaultValue = static_cast<int>(defaultValue);
    k.unsignedNumber = field;
    return k;
}

SettingKey Signed(const wchar_t* section, const wchar_t* key, int defaultValue, int& (*field)(Settings&)) {
    SettingKey k = Version(section, key);
    k.kind = KeyKind::Signed;
    k.defaultValue = defaultValue;
    k.number = field;
    return k;
}

// Width keys always live in the Columns section and are marked needsColumnWidthsValid.
SettingKey Width(const wchar_t* key, int defaultValue, int& (*field)(Settings&),
                 const wchar_t* legacyKey = nullptr) {
    SettingKey k = Signed(L"Columns", key, defaultValue, field);
    k.needsColumnWidthsValid = true;
    k.legacyKey = legacyKey;
    return k;
}

// room is the most characters read back; a missing key reads as defaultText, which is empty unless
// given.
SettingKey Text(const wchar_t* section, const wchar_t* key, DWORD room, std::wstring& (*field)(Settings&),
               const wchar_t* defaultText = L"") {
    SettingKey k = Version(section, key);
    k.kind = KeyKind::Text;
    k.textDefault = defaultText;
    k.textRoom = room;
    k.text = field;
    return k;
}

// These kinds carry no accessor and no default; the kind alone says how the key is read and
// written.
SettingKey Special(const wchar_t* section, const wchar_t* key, KeyKind kind) {
    SettingKey k = Version(section, key);
    k.kind = kind;
    return k;
}

// Takes the key by value and returns the changed copy, so it can wrap any builder's result.
// Example: for Sort/Column, low is -1 and high is kColumnCount - 1 (9 with ten columns), so a
// stored 12 reads as the default -1.
SettingKey InRange(SettingKey k, int low, int high) {
    k.low = low;
    k.high = high;
    return k;
}

// The order here is the order keys are written. Columns/Valid comes before the widths that depend
// on it. ZebraRows and CreatedWidth also accept their older names when read.
const SettingKey kKeys[] = {
    Version(L"General", L"Version"),
    Flag(L"General", L"ShowNewUrlNotification", true, FieldOf<&Settings::showNewUrlNotification>),
    Flag(L"General", L"StartVisible", true, FieldOf<&Settings::startVisible>),
    Flag(L"General", L"AlwaysOnTop", true, FieldOf<&Settings::alwaysOnTop>),
    Flag(L"General", L"DarkMode", false, FieldOf<&Settings::darkMode>),
    Flag(L"General", L"ZebraRows", true, FieldOf<&Settings::zebraRows>, L"ZebraStriping"),
    Flag(L"General", L"ZebraColumns", false, FieldOf<&Settings::zebraColumns>),
    Flag(L"General", L"ColorCoding", true, FieldOf<&Settings::colorCoding>),
    Flag(L"General", L"CheckForUpdates", true, FieldOf<&Settings::checkForUpdates>),
    Flag(L"General", L"ValidateOnCapture", false, FieldOf<&Settings::validateOnCapture>),
    Unsigned(L"Hotkey", L"Mod", 6, FieldOf<&Settings::hotkeyModifiers>),
    Unsigned(L"Hotkey", L"VK", 71, FieldOf<&Settings::hotkeyKey>),
    Special(L"Window", L"Valid", KeyKind::WindowRect),
    Text(L"Filter", L"Tag", 255, FieldOf<&Settings::tagFilter>),
    Text(L"Filter", L"Reminder", 255, FieldOf<&Settings::reminderFilter>),
    // -1 is "unsorted"; any other id outside the ten columns would index past them.
    InRange(Signed(L"Sort", L"Column", -1, FieldOf<&Settings::sortColumn>), -1, kColumnCount - 1),
    Flag(L"Sort", L"Ascending", true, FieldOf<&Settings::sortAscending>),
    Flag(L"Columns", L"Valid", false, FieldOf<&Settings::columnWidthsValid>),
    Width(L"IdWidth", 40, WidthOf<0>),
    Width(L"TitleWidth", 200, WidthOf<1>),
    Width(L"UrlWidth", 250, WidthOf<2>),
    Width(L"TagsWidth", 100, WidthOf<3>),
    Width(L"CreatedWidth", 120, WidthOf<4>, L"CapturedWidth"),
    Width(L"UpdatedWidth", 120, WidthOf<5>),
    Width(L"ValidWidth", 80, WidthOf<6>),
    Width(L"OpensWidth", 60, WidthOf<7>),
    Width(L"LastOpenedWidth", 120, WidthOf<8>),
    Width(L"ReminderWidth", 130, WidthOf<9>),
    Special(L"Columns", L"Order", KeyKind::ColumnOrder),
    Special(L"Columns", L"Visible", KeyKind::ColumnVisibility),
    Flag(L"CsvExport", L"Col0", true, CsvColumnOf<0>),
    Flag(L"CsvExport", L"Col1", true, CsvColumnOf<1>),
    Flag(L"CsvExport", L"Col2", true, CsvColumnOf<2>),
    Flag(L"CsvExport", L"Col3", true, CsvColumnOf<3>),
    Flag(L"CsvExport", L"Col4", true, CsvColumnOf<4>),
    Flag(L"CsvExport", L"Col5", true, CsvColumnOf<5>),
    Flag(L"CsvExport", L"Col6", true, CsvColumnOf<6>),
    Flag(L"CsvExport", L"Col7", true, CsvColumnOf<7>),
    Flag(L"CsvExport", L"Col8", true, CsvColumnOf<8>),
    Flag(L"CsvExport", L"Col9", true, CsvColumnOf<9>),
    Flag(L"CsvExport", L"Col10", true, CsvColumnOf<10>),
    Text(L"Database", L"CustomPath", MAX_PATH - 1, FieldOf<&Settings::customDatabasePath>),
    Text(L"Links", L"ProductSite", 2083, FieldOf<&Settings::productSite>),
    Text(L"Services", L"FaviconService", 2083, FieldOf<&Settings::faviconService>, L"www.google.com"),
    Flag(L"Services", L"FetchPageTitles", true, FieldOf<&Settings::fetchPageTitles>),
    Text(L"Services", L"QrService", 2083, FieldOf<&Settings::qrService>, L"api.qrserver.com"),
    Flag(L"Services", L"ReadCopiedPictures", true, FieldOf<&Settings::readCopiedPictures>),
    Text(L"Services", L"UpdateService", 2083, FieldOf<&Settings::updateService>),
};

}  // namespace

// The span's length comes from the array; the array is static, so the span stays valid for the
// whole run.
std::span<const SettingKey> SettingKeys() { return kKeys; }
