// The guide highlight of one control: lifts the control above the guide's darkening mask in
// the draw order given by `order`, and undoes that when cleared. This first form keeps the
// order and whether the highlight is applied; the canvas work comes with the guide window.
#pragma once

#include "platform/engine/Component.h"

#include <nlohmann/json_fwd.hpp>

namespace Quillborne::Framework::UI {

class GuideHeightLightComponent : public Engine::Component {
public:
    int order = 1;

    virtual void SetHeightLight() { m_applied = true; }
    virtual void ClearGuide() { m_applied = false; }
    bool IsApplied() const { return m_applied; }

    void ApplyFields(const nlohmann::json& fields);

private:
    bool m_applied = false;
};

}  // namespace Quillborne::Framework::UI
