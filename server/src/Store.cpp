#include "server/src/Store.h"

#include "server/src/PostgresStore.h"
#include "server/src/SqliteStore.h"

namespace srv {

std::unique_ptr<Store> Store::Open(const Settings& settings) {
    std::unique_ptr<Store> store;
    if (Settings::IsPostgres(settings.database))
        store = std::make_unique<PostgresStore>(settings.database);
    else
        store = std::make_unique<SqliteStore>(settings.database);
    store->SeedGiftCodes(settings.giftCodes);
    return store;
}

}  // namespace srv
