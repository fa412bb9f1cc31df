#include <string>

#include "grid/CellValues.h"
#include "grid/Columns.h"
#include "model/AppState.h"

namespace {

template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, const std::wstring& url) {
    auto it = map.find(url);
    return it == map.end() ? nullptr : &it->second;
}

// As std::to_wstring writes it, without a string of its own.
void AppendNumber(std::wstring& out, long long number) {
    wchar_t digits[24];
    int start = 24;
    unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
    do {
        digits[--start] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (number < 0) digits[--start] = L'-';
    out.append(digits + start, 24 - start);
}

void AppendText(std::wstring& out, const std::wstring* text) {
    if (text) out += *text;
}

void AppendText(std::wstring& out, const CompactText* text) {
    if (text) text->AppendTo(out);
}

void AppendTags(std::wstring& out, const std::vector<std::wstring>* tags) {
    if (!tags) return;
    for (size_t i = 0; i < tags->size(); ++i) {
        if (i) out += L", ";
        out += (*tags)[i];
    }
}

void AppendReminder(std::wstring& out, const UrlValues& values) {
    const std::wstring* due = values.reminderDate;
    if (!due || due->empty()) return;
    out += *due;
    const ReminderAction* action = values.reminderAction;
    if (action && *action == ReminderAction::Open)
        out += L" [Open]";
    else if (action && *action == ReminderAction::Both)
        out += L" [Both]";
    else
        out += L" [Notify]";
    if (const ReminderRepeat* repeat = values.reminderRepeat) {
        switch (*repeat) {
            case ReminderRepeat::Daily:
                out += L" \U0001F501Daily";
                break;
            case ReminderRepeat::Weekly:
                out += L" \U0001F501Weekly";
                break;
            case ReminderRepeat::Monthly:
                out += L" \U0001F501Monthly";
                break;
            default:
                break;
        }
    }
}

// Only what the column is made of: a painted cell searches one map or three.
UrlValues LookUpColumnValues(const std::wstring& url, int column) {
    UrlValues values;
    switch (column) {
        case ColumnId::Title:
            values.title = Lookup(g_app.titles, url);
            break;
        case ColumnId::Tags:
            values.tags = Lookup(g_app.urlTags, url);
            break;
        case ColumnId::Created:
            values.created = Lookup(g_app.createdAt, url);
            break;
        case ColumnId::Updated:
            values.updated = Lookup(g_app.updatedAt, url);
            break;
        case ColumnId::Valid:
            values.valid = Lookup(g_app.validationStatus, url);
            break;
        case ColumnId::Opens:
            values.openCount = Lookup(g_app.openCounts, url);
            break;
        case ColumnId::LastOpened:
            values.lastOpened = Lookup(g_app.lastOpenedAt, url);
            break;
        case ColumnId::Reminder:
            values.reminderDate = Lookup(g_app.reminderDates, url);
            values.reminderAction = Lookup(g_app.reminderActions, url);
            values.reminderRepeat = Lookup(g_app.reminderRepeats, url);
            break;
        default:
            break;
    }
    return values;
}

}  // namespace

void AppendCellText(std::wstring& out, const std::wstring& url, const UrlValues& values, int column,
                    int rowIndex) {
    switch (column) {
        case ColumnId::Id:
            if (rowIndex < 0)
                out += L'0';
            else
                AppendNumber(out, static_cast<long long>(rowIndex) + 1);
            break;
        case ColumnId::Title:
            if (values.title && !values.title->empty())
                values.title->AppendTo(out);
            else
                out += url;
            break;
        case ColumnId::Url:
            out += url;
            break;
        case ColumnId::Tags:
            AppendTags(out, values.tags);
            break;
        case ColumnId::Created:
            AppendText(out, values.created);
            break;
        case ColumnId::Updated:
            AppendText(out, values.updated);
            break;
        case ColumnId::Valid:
            AppendText(out, values.valid);
            break;
        case ColumnId::Opens:
            AppendNumber(out, values.openCount ? *values.openCount : 0);
            break;
        case ColumnId::LastOpened:
            AppendText(out, values.lastOpened);
            break;
        case ColumnId::Reminder:
            AppendReminder(out, values);
            break;
        default:
            break;
    }
}

std::wstring GetCellText(const std::wstring& url, int column, int rowIndex) {
    std::wstring text;
    AppendCellText(text, url, LookUpColumnValues(url, column), column, rowIndex);
    return text;
}

std::wstring GetRowCellText(int rowIndex, int column) {
    if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= g_grid.visibleRows.size()) return {};
    return GetCellText(g_grid.visibleRows[rowIndex].url, column, rowIndex);
}
