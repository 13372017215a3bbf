// A data holder that templates fill and no code of the framework reads.
#pragma once

#include "platform/engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Quillborne::Framework::UI {

class UIStyleComponent : public Engine::Component {
public:
    std::string m_styleID;
    std::string m_languageID;

    void ApplyFields(const nlohmann::json& fields);
};

}  // namespace Quillborne::Framework::UI
