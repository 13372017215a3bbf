// The guide highlight of one control: gives the control its own canvas sorted above the
// guide's darkening mask (override sorting, the sorting layer "Guide", the order `order`) and
// a graphic raycaster so that it takes clicks there, and on clearing removes what it added
// or gives a canvas it found back its former sorting.
#pragma once

#include "platform/engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Quillborne::Framework::UI {

class GuideHeightLightComponent : public Engine::Component {
public:
    static constexpr const char* GuideSortingLayer = "Guide";

    // What the highlight changed: whether it added the canvas and the raycaster, and the
    // canvas's sorting before it.
    struct GuideChangeData {
        bool isCreateCanvas = false;
        bool isCreateGraphic = false;
        std::string oldSortingLayerName;
        int OldSortingOrder = 0;
        bool OldOverrideSorting = false;
    };

    int order = 1;
    GuideChangeData status;
    // Set whenever the component is enabled; the next frame update applies the highlight.
    bool RunGuide = false;

    virtual void SetHeightLight();
    virtual void ClearGuide();
    // Between SetHeightLight and ClearGuide.
    bool IsApplied() const { return m_applied; }

    void ApplyFields(const nlohmann::json& fields);

protected:
    void OnEnable() override { RunGuide = true; }
    void Update() override;

private:
    bool m_applied = false;
};

}  // namespace Quillborne::Framework::UI
