#pragma once
#include "server/store/Database.h"

namespace server {

// The schema version this build writes.
int LatestSchemaVersion();

// Brings the schema up to date, one transaction per numbered migration, recorded in
// schema_migrations. Several processes may start at once: on PostgreSQL an advisory lock makes them
// take turns. A database written by a newer build is refused (DatabaseError naming both versions).
void Migrate(Database& database);

}  // namespace server
