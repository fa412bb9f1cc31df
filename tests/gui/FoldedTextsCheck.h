#pragma once
// The grid's kept folded texts against a fold of the whole catalogue.
#include <gtest/gtest.h>

#include "grid/RowTextCache.h"

// Entry by entry, in catalogue order: the texts, the pin and whether the
// "Title" cell is the URL.
inline void ExpectSameFoldedTexts(const RowTextCache& kept, const RowTextCache& fresh) {
    ASSERT_EQ(kept.entries.size(), fresh.entries.size());
    EXPECT_EQ(kept.groupStart, fresh.groupStart);
    EXPECT_EQ(kept.groupIds, fresh.groupIds);
    for (size_t i = 0; i < fresh.entries.size(); ++i) {
        const RowTexts &k = kept.entries[i], &f = fresh.entries[i];
        EXPECT_TRUE(k.url == f.url) << "entry " << i;
        EXPECT_EQ(kept.Url(k), fresh.Url(f)) << "entry " << i;
        EXPECT_EQ(kept.Title(k), fresh.Title(f)) << "entry " << i;
        EXPECT_EQ(k.TitleIsUrl(), f.TitleIsUrl()) << "entry " << i;
        EXPECT_EQ(bool(k.pinned), bool(f.pinned)) << "entry " << i;
    }
}
