#include "server/src/Store.h"

#include "server/src/PostgresStore.h"
#include "server/src/SqliteStore.h"
#include "server/src/WorkerPool.h"

namespace srv {

std::unique_ptr<Store> Store::Open(const Settings& settings) {
    std::unique_ptr<Store> store;
    if (Settings::IsPostgres(settings.database))
        // A connection for each worker, so that none waits for another's.
        store = std::make_unique<PostgresStore>(settings.database, settings.connections.workers
                                                                       ? settings.connections.workers
                                                                       : WorkerPool::SizeForMachine());
    else
        store = std::make_unique<SqliteStore>(settings.database);
    store->SeedGiftCodes(settings.giftCodes);
    return store;
}

}  // namespace srv
