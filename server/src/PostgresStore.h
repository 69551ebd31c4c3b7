#pragma once
// The store in a PostgreSQL database, for several server processes (on several machines) sharing one
// database. The database keeps the same rules as the SQLite store; its commits are durable by default.
#include "server/src/SqlStore.h"

namespace srv {

class PostgresStore : public SqlStore {
public:
    // `conninfo` is a libpq connection string. Creates the tables when missing. Throws StoreError
    // when the database cannot be reached.
    explicit PostgresStore(const std::string& conninfo, std::size_t poolSize = 8);
};

}  // namespace srv
