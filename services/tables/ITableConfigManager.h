// The table module's interface: the helper's stages and lookups, forwarded unchanged, and the
// setting of the helper.
#pragma once

#include "services/tables/ITableConfigHelper.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::Framework::TableConfig {

// Without a helper every forward logs and does nothing: Get, GetOne and GetAll then throw as
// for an unknown row type, and TryGet and GetCategory give none.
class ITableConfigManager : public ITableConfigOperations {
public:
    // A missing helper is logged ("Setting helper is invalid.") and stored anyway.
    virtual void SetTableConfigHelper(std::shared_ptr<ITableConfigHelper> tableConfigHelper) = 0;
    virtual ITableConfigHelper* GetTableConfigHelper() const = 0;
    virtual void SetHelperLoadTableTypes(std::vector<TableType> preLoad, std::vector<TableType> delayLoad,
                                         std::vector<TableType> languageRelatedLoad) = 0;
    virtual std::optional<std::vector<std::string>> GetHelperPreLoadTypesStringArray() const = 0;
    virtual std::optional<std::vector<std::string>> GetHelperDelayLoadTypesStringArray() const = 0;
    virtual std::optional<std::vector<std::string>> GetHelperLanguageRelatedLoadTypesStringArray() const = 0;
};

}  // namespace Quillborne::Framework::TableConfig
