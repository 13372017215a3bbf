// A world-anchored element over a fixed world position.
#pragma once

#include "ui/world/WorldUI.h"

namespace Quillborne::Framework::UI {

class WorldUIBindPos : public WorldUI {
public:
    const Engine::Vector3& followPosition() const { return m_FollowPosition; }
    // Binds again.
    void SetFollowPosition(const Engine::Vector3& value);

    // The binding takes WorldCamera every time; the position is never clamped.
    void OnWorldUIBinding() override;
    bool IsNeedUpdate() override;

    // The base fields and "followPosition" (3D).
    void ApplyFields(const nlohmann::json& fields);

private:
    Engine::Vector3 m_FollowPosition;
};

}  // namespace Quillborne::Framework::UI
