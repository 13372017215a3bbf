#include "ui/guide/GuideHeightLightComponent.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void GuideHeightLightComponent::ApplyFields(const nlohmann::json& fields)
{
    if (auto it = fields.find("order"); it != fields.end() && it->is_number_integer()) order = it->get<int>();
}

}  // namespace Quillborne::Framework::UI
