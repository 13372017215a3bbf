// The component side of world-anchored UI: the view test, re-binding on changes and the
// placement after every frame's updates.
#include "ui/world/WorldUI.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

namespace {

constexpr float kViewMargin = 0.2f;  // a fifth of the screen on every side

// Both limits are included: -0.2 and 1.2 pass, 1.25 does not.
bool WithinMargin(float viewport) { return viewport >= -kViewMargin && viewport <= 1 + kViewMargin; }

}  // namespace

WorldUI::~WorldUI() = default;

void WorldUI::SetWorldOffset(const Engine::Vector3& value)
{
    m_WorldOffset = value;
    UpdateBinding();
}

void WorldUI::SetUIOffset(const Engine::Vector3& value)
{
    m_UIOffset = value;
    UpdateBinding();
}

void WorldUI::SetTargetUI(Engine::RectTransform* value)
{
    m_TargetUI = Engine::ObjectHandle<Engine::RectTransform>(value);
    UpdateBinding();
}

void WorldUI::UpdateBinding()
{
    // Without a live target there is nothing to place. The setters have stored their value by
    // then, and it comes into use once SetTargetUI supplies a target.
    if (!m_TargetUI) return;
    m_IsDirty = true;
    OnWorldUIBinding();
}

void WorldUI::SetDirty()
{
    // Two flags are involved: this one gets LateUpdate past its early return, and the binding
    // keeps a mark of its own.
    m_IsDirty = true;
    if (m_Binding) m_Binding->SetDirty();
}

bool WorldUI::IsWorldPositionInView(const Engine::Vector3& position)
{
    const Engine::Camera* camera = WorldCamera.Get();
    if (camera == nullptr) return false;
    if (camera->sceneObject().activeInHierarchy()) {
        m_ViewPos = camera->WorldToViewportPoint(position);
        // The camera and the point are kept with the result, so LateUpdate can hand the finished
        // projection to the binding.
        m_ViewHint = {camera, position, m_ViewPos};
        m_ViewFresh = true;
        // Behind the camera the projection is mirrored: such a point is never in view.
        return m_ViewPos.z > 0 && WithinMargin(m_ViewPos.x) && WithinMargin(m_ViewPos.y);
    }
    return WorldUIBinding::MoveToWorldOrigin(m_TargetUI.Get());
}

void WorldUI::ClearResetOnDespawn()
{
    // Without a binding LateUpdate returns at once, so placement stops until MakeBinding creates a
    // new one.
    m_Binding.reset();
    WorldCamera = {};
}

WorldUIBinding& WorldUI::MakeBinding()
{
    if (!m_Binding) m_Binding = std::make_unique<WorldUIBinding>();
    return *m_Binding;
}

void WorldUI::LateUpdate()
{
    if (!m_Binding) return;
    // Cleared before IsNeedUpdate, so a projection from an earlier frame is not taken for a new
    // one.
    m_ViewFresh = false;
    // IsNeedUpdate stands first so that it runs even when the component is dirty; with the
    // operands swapped, a dirty frame would skip it and any view test it makes.
    if (!IsNeedUpdate() && !m_IsDirty) return;
    // Reset before the placement, so a mark set while Update runs survives to the next frame.
    m_IsDirty = false;
    // The view test just projected the followed point: the placement need not do it again.
    if (m_ViewFresh)
        m_Binding->Update(m_ViewHint);
    else
        m_Binding->Update();
}

void WorldUI::ApplyFields(const nlohmann::json& fields)
{
    const Engine::ComponentFields read(fields, *this, "WorldUI");
    // These reads write the members directly and not through the setters, so no re-binding happens
    // here.
    read.Read("worldOffset", m_WorldOffset);
    read.Read("uiOffset", m_UIOffset);
    read.Read("hasEdge", m_HasEdge);
    read.Read("edgeMinX", m_EdgeMinX);
    read.Read("edgeMaxX", m_EdgeMaxX);
    read.Read("edgeMinY", m_EdgeMinY);
    read.Read("edgeMaxY", m_EdgeMaxY);
}

void WorldUI::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    if (!fields.is_object()) return;
    if (auto found = fields.find("worldCamera"); found != fields.end())
        WorldCamera = Engine::ObjectHandle<Engine::Camera>(refs.Get<Engine::Camera>(*found));
    // Comes after the camera because SetTargetUI runs the binding hook at once, and WorldCamera
    // should be in place by then.
    if (auto found = fields.find("targetUI"); found != fields.end())
        SetTargetUI(refs.Get<Engine::RectTransform>(*found));
}

}  // namespace Quillborne::Framework::UI
