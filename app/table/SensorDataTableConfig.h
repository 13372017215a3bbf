// One analytics event of the sensor data table, found by its origin name.
// A text field is absent (nullopt) when the row's JSON lacks the member.
#pragma once

#include "services/tables/ITableConfig.h"

#include <optional>
#include <string>

namespace Quillborne::App {

class SensorDataTableConfig final : public Framework::TableConfig::TableConfigRow {
public:
    std::optional<std::string> originName;
    int module = 0;
    int content_id = 0;
    std::optional<std::string> event_type;
    std::optional<std::string> event_name;
    std::optional<std::string> position;
    std::optional<std::string> args;
    std::optional<std::string> content_model;

    static constexpr auto JsonFields = Framework::Json::Fields(
        TableConfigRow::JsonFields,
        Framework::Json::Field("originName", &SensorDataTableConfig::originName),
        Framework::Json::Field("module", &SensorDataTableConfig::module),
        Framework::Json::Field("content_id", &SensorDataTableConfig::content_id),
        Framework::Json::Field("event_type", &SensorDataTableConfig::event_type),
        Framework::Json::Field("event_name", &SensorDataTableConfig::event_name),
        Framework::Json::Field("position", &SensorDataTableConfig::position),
        Framework::Json::Field("args", &SensorDataTableConfig::args),
        Framework::Json::Field("content_model", &SensorDataTableConfig::content_model));
};

}  // namespace Quillborne::App
