#pragma once
// Putting a staged backup into the catalogue, by merging or by replacing.
#include "formats/BackupDocument.h"

enum class BackupMode { Merge, Replace };

struct BackupImportCounts {
    int groupsCreated = 0;
    int urlsAdded = 0;
};

// Merge adds what the catalogue lacks and never changes an entry it holds.
// The file's tag list is added before its groups, so the vocabulary keeps
// the file's order.
// Replace first records one undo step, then empties the catalogue (groups,
// URLs, attributes, tags, rules) and fills it from the backup. Either way
// the views are told and the catalogue is saved once.
BackupImportCounts ApplyJsonBackup(const JsonBackup& backup, BackupMode mode);
