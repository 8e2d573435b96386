#include "marketschema.h"

#include "marketstore.h"

namespace MarketSchema {
const char* const VersionOneStatements[] = {nullptr};

int FileVersion(QSqlDatabase&) { return 0; }
int Migrate(QSqlDatabase&, int) { return 0; }
} // namespace MarketSchema
