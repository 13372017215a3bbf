#include "platform/sdk/analytics/JsonLineJournal.h"

namespace Engine::Sdk {

void JsonLineJournal::Append(const nlohmann::ordered_json& line)
{
    // Replacement characters instead of a throw: a name with broken UTF-8 still leaves a line.
    m_lines.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace Engine::Sdk
