#pragma once
// The store in one SQLite file: write-ahead log, and every commit synced to disk before the answer
// goes out, so an acknowledged save survives a kill or a power cut.
#include "server/src/SqlStore.h"

namespace srv {

class SqliteStore : public SqlStore {
public:
    // Creates the file and its tables when missing. Throws StoreError when it cannot be opened.
    explicit SqliteStore(const std::string& path);
};

}  // namespace srv
