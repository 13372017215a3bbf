// Sets the sorting order of its object when it starts: the object's canvas (made to override
// sorting), or without one every renderer on an active object of its subtree.
#pragma once

#include "platform/engine/Component.h"

#include <nlohmann/json_fwd.hpp>

namespace Quillborne::Framework::UI {

class LayerSort : public Engine::Component {
public:
    int order = 0;

    // Applies the order now (Start does it once).
    void Apply();
    // "order".
    void ApplyFields(const nlohmann::json& fields);

protected:
    void Start() override { Apply(); }
};

}  // namespace Quillborne::Framework::UI
