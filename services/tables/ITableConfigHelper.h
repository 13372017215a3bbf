// The table loader's interface: the stages of a load and the lookups (shared with the module),
// and what only the loader has: the stage lists of the bundle asset and the row types by name.
#pragma once

#include "services/tables/ITableConfigOperations.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillborne::Framework::TableConfig {

class ITableConfigHelper : public ITableConfigOperations {
public:
    // None before the init load has split the bundle asset.
    virtual std::optional<std::vector<std::string>> GetPreLoadTypesStringArray() const = 0;
    virtual std::optional<std::vector<std::string>> GetDelayLoadTypesStringArray() const = 0;
    virtual std::optional<std::vector<std::string>> GetLanguageRelatedLoadTypesStringArray() const = 0;
    virtual void SetLoadTableTypes(std::vector<TableType> preLoad, std::vector<TableType> delayLoad,
                                   std::vector<TableType> languageRelatedLoad) = 0;

    // The row type of a registered category by its table name; none for a name no code registered.
    virtual std::optional<TableType> FindTableType(const std::string& tableName) const = 0;
};

}  // namespace Quillborne::Framework::TableConfig
