#pragma once
// One connection to an SQL database, as the stores use it: statements with "$1".. parameters bound
// as text, rows of nullable text back.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace srv {

using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

// A unique or primary key would be broken; the statement changed nothing.
struct SqlConstraintError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Throws StoreError on a fault, SqlConstraintError on a key conflict.
    virtual SqlRows Query(const std::string& sql, const std::vector<std::string>& params = {}) = 0;
    virtual void Begin() = 0;
    // False once the connection is lost; the pool then drops it.
    virtual bool Healthy() const = 0;
};

}  // namespace srv
