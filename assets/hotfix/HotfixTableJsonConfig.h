// The hot-update table asset: one text per table and the three stage lists of table type names,
// in the form of the table bundle asset, as a type of its own.
#pragma once

#include "services/tables/TableJsonConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Quillborne::Framework::Hotfix {

struct HotfixTableJsonConfig : TableConfig::TableJsonConfig {
    // None, with `error` set, as for the table bundle asset.
    static std::optional<HotfixTableJsonConfig> FromBundle(Engine::AssetBundle& bundle, std::string_view assetPath,
                                                           std::string& error)
    {
        auto read = TableJsonConfig::FromBundle(bundle, assetPath, error);
        if (!read) return std::nullopt;
        HotfixTableJsonConfig config;
        static_cast<TableJsonConfig&>(config) = std::move(*read);
        return config;
    }
};

}  // namespace Quillborne::Framework::Hotfix
