/*
 * Holds the single record of view entries and the notify calls the model makes through it. Each
 * call reaches its entry only when the window layer has set it, and does nothing otherwise.
 */
#include "model/CatalogueViews.h"

#include "model/AppState.h"

CatalogueViews g_catalogueViews;

namespace {

void Call(void (*entry)()) {
    if (entry) entry();
}

}  // namespace

void NotifyRowsChanged() { Call(g_catalogueViews.rowsChanged); }
void NotifyRowsAndColumnsChanged() { Call(g_catalogueViews.rowsAndColumnsChanged); }
void NotifyColumnsChanged() { Call(g_catalogueViews.columnsChanged); }
void NotifyIconsChanged() { Call(g_catalogueViews.iconsChanged); }
void NotifyTitlesChanged() { Call(g_catalogueViews.titlesChanged); }
void NotifyCatalogueCleared() { Call(g_catalogueViews.catalogueCleared); }
void NotifyTagsChanged() { Call(g_catalogueViews.tagsChanged); }
void NotifyRemindersChanged() { Call(g_catalogueViews.remindersChanged); }
void NotifyGroupsChanged() { Call(g_catalogueViews.groupsChanged); }

// This form looks the URL up in g_app.titles itself, so the view learns whether the URL already
// has a title.
void NotifyUrlFiled(const std::wstring& url) {
    if (g_catalogueViews.urlFiled) g_catalogueViews.urlFiled(url, g_app.titles.count(url) != 0);
}

void NotifyUrlFiled(const std::wstring& url, bool titled) {
    if (g_catalogueViews.urlFiled) g_catalogueViews.urlFiled(url, titled);
}
