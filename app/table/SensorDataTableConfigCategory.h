// The sensor data table, and three maps by originName that its users read directly.
#pragma once

#include "app/table/SensorDataTableConfig.h"
#include "services/tables/ATableConfigCategory.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace Quillborne::App {

class SensorDataTableConfigCategory final : public Framework::TableConfig::ATableConfigCategory<SensorDataTableConfig> {
public:
    std::unordered_map<std::string, int> GetContentID;
    std::unordered_map<std::string, int> GetModuleID;
    std::unordered_map<std::string, std::optional<std::string>> GetNameID;

    // Fills the three maps, one entry per row. A duplicate originName ends the table's read
    // as a duplicate id does (the maps stay empty); a row without one is logged and left out.
    void EndInit() override;
};

}  // namespace Quillborne::App
