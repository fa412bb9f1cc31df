#pragma once
// Holds the program's saves to the whole rewrite: the catalogue is saved into
// one file by the program and rewritten whole into a second, and the two
// must be equal row for row and id for id.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "storage/SaveSteps.h"
#include "storage/StoredRows.h"
#include "storage_test_support.h"

class SaveComparison : public testing::Test {
   protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("vantrelix-save-compare-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(GetTickCount64()));
        std::filesystem::create_directories(folder_);
        changed_ = folder_ / "changed.db";
        whole_ = folder_ / "whole.db";
        EditCatalogue() = AppState{};
        g_settings = Settings{};
        g_storedRows = StoredRows{};
        g_settings.customDatabasePath = changed_.wstring();
    }
    void TearDown() override {
        EditCatalogue() = AppState{};
        g_storedRows = StoredRows{};
        g_settings = Settings{};
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The same catalogue into both files: one by the program's save, one by
    // the whole rewrite.
    using SaveFunction = std::function<SaveResult()>;

    void SaveBoth(const SaveFunction& save = SaveCatalogue) {
        save();
        RewriteWhole();
    }

    // The catalogue rewritten whole into the second file.
    void RewriteWhole() {
        g_settings.customDatabasePath = whole_.wstring();
        sqlite3* db = OpenDatabase();
        ASSERT_NE(db, nullptr);
        {
            save_detail::SaveTransaction tx(db);
            ASSERT_TRUE(tx.Exec("BEGIN TRANSACTION;"));
            ASSERT_TRUE(save_detail::WriteWholeCatalogue(tx, db));
            ASSERT_TRUE(tx.Exec("COMMIT;"));
        }
        sqlite3_close(db);
        g_settings.customDatabasePath = changed_.wstring();
    }

    // Every stored value and id. Tag links are listed per URL row in row
    // order, which is the order loading attaches them; where in the table a
    // URL's links stand is not part of what is stored.
    static std::string Dump(const std::filesystem::path& path) {
        RawDb db(path);
        std::string text;
        auto add = [&](const char* title, const std::string& sql) {
            text += std::string("[") + title + "]\n";
            for (auto& row : db.Rows(sql)) {
                for (auto& value : row) text += value + "|";
                text += "\n";
            }
        };
        add("groups", "SELECT * FROM groups ORDER BY id;");
        add("urls", "SELECT * FROM urls ORDER BY id;");
        add("tags", "SELECT * FROM tags ORDER BY id;");
        add("url_tags",
            "SELECT url_id, group_concat(tag_id, ',') FROM (SELECT url_id, tag_id FROM url_tags ORDER BY rowid) "
            "GROUP BY url_id ORDER BY url_id;");
        add("auto_tag_rules", "SELECT * FROM auto_tag_rules ORDER BY id;");
        add("auto_group_rules", "SELECT * FROM auto_group_rules ORDER BY id;");
        add("sequences", "SELECT name, seq FROM sqlite_sequence ORDER BY name;");
        return text;
    }

    void ExpectSameFiles(const std::string& step, const SaveFunction& save = SaveCatalogue) {
        SaveBoth(save);
        EXPECT_EQ(Dump(changed_), Dump(whole_)) << "after: " << step;
        // The stored rows stay trusted from one save to the next.
        EXPECT_TRUE(g_storedRows.valid) << step;
        EXPECT_EQ(ReadFileChangeCounter(changed_.wstring()).value_or(0), g_storedRows.changeCounter) << step;
        ExpectKeptRowsAsStored(step);
    }

    // What the save kept of each urls row is what the file holds, as a read
    // of it would give: otherwise the next save rewrites rows that are equal,
    // or leaves alone rows that differ.
    void ExpectKeptRowsAsStored(const std::string& step) {
        RawDb file(changed_);
        StoredRows read;
        ASSERT_TRUE(ReadStoredRows(file.get(), read)) << step;
        ASSERT_EQ(g_storedRows.urls.size(), read.urls.size()) << step;
        for (const auto& [url, row] : read.urls) {
            auto kept = g_storedRows.urls.find(url);
            ASSERT_NE(kept, g_storedRows.urls.end()) << step;
            const StoredUrlRow& k = kept->second;
            EXPECT_EQ(std::tie(k.id, k.groupRowId, k.sortOrder, k.title, k.values, k.hasCreated, k.foreignTypes),
                      std::tie(row.id, row.groupRowId, row.sortOrder, row.title, row.values, row.hasCreated,
                               row.foreignTypes))
                << step << ": " << testing::PrintToString(url.str());
        }
    }

    static void Forget(const std::wstring& url) {
        for (UrlGroup& group : EditCatalogue().groups) std::erase(group.urls, url);
        EditCatalogue().allUrls.erase(url);
    }

    std::filesystem::path folder_, changed_, whole_;
};

