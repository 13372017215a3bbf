// The canvas: its place among the canvases above and below it, and the layout of a root
// canvas over the screen or in front of its camera.
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

// The enabled canvas of an object, if any.
Canvas* EnabledCanvas(const SceneObject& object)
{
    // A disabled canvas counts as none, so the walks up the hierarchy pass through it to the next
    // object above.
    auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->enabled() ? canvas : nullptr;
}

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

void Canvas::SetScaleFactor(float value)
{
    // The test is written as a negated "above 0" so that NaN, which fails every comparison, is
    // refused as well. Infinity would shrink the laid-out rectangle to nothing. The old factor
    // stays in force after a refusal.
    if (!(value > 0) || !std::isfinite(value)) {
        Debug::LogError("The canvas \"" + sceneObject().name() + "\" refuses the scale factor " + std::to_string(value) +
                        "; it must be above 0.");
        return;
    }
    m_scaleFactor = value;
    Refresh();
}

void Canvas::SetRenderMode(RenderMode value)
{
    m_renderMode = value;
    // Switching to WorldSpace moves nothing: Refresh returns early in that mode, so the transform
    // keeps the pose and scale of its last layout.
    Refresh();
}

void Canvas::SetPlaneDistance(float value)
{
    m_planeDistance = value;
    Refresh();
}

void Canvas::SetWorldCamera(Camera* camera)
{
    m_camera = ObjectHandle<Camera>(camera);
    Refresh();
}

bool Canvas::isRootCanvas() const
{
    for (const SceneObject* at = sceneObject().Parent(); at; at = at->Parent())
        if (EnabledCanvas(*at)) return false;
    return true;
}

Canvas* Canvas::NearestOf(const SceneObject& object)
{
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (Canvas* canvas = EnabledCanvas(*at)) return canvas;
    return nullptr;
}

Camera* Canvas::EventCameraOf(const SceneObject& object)
{
    const Canvas* canvas = NearestOf(object);
    return canvas ? canvas->eventCamera() : nullptr;
}

Canvas* Canvas::rootCanvas() const
{
    if (m_overrideSorting || isRootCanvas()) return const_cast<Canvas*>(this);
    // The topmost enabled canvas is itself a root, so the walk finds a canvas there at the latest.
    for (const SceneObject* at = sceneObject().Parent(); at; at = at->Parent())
        if (Canvas* canvas = EnabledCanvas(*at); canvas && (canvas->overrideSorting() || canvas->isRootCanvas()))
            return canvas;
    return const_cast<Canvas*>(this);
}

const Canvas& Canvas::TopCanvas() const
{
    // The walk doesn't stop at the first canvas: the last enabled one it meets is the outermost.
    // Unlike in rootCanvas, an override of the sorting on the way plays no part.
    const Canvas* top = this;
    for (const SceneObject* at = sceneObject().Parent(); at; at = at->Parent())
        if (Canvas* canvas = EnabledCanvas(*at)) top = canvas;
    return *top;
}

Camera* Canvas::eventCamera() const
{
    const Canvas& top = TopCanvas();
    // The top canvas's mode decides, not this canvas's own, so the mode set on a nested canvas has
    // no effect here.
    return top.m_renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : top.worldCamera();
}

bool Canvas::DrivesItsRect() const { return enabled() && m_renderMode != RenderMode::WorldSpace && isRootCanvas(); }

Vector2 Canvas::ScreenRectSize() const
{
    // Once laid out, the canvas reports that size until the next Refresh, even if the screen has
    // changed meanwhile. Before that it is worked out on the spot: a 1080 by 1920 screen at factor
    // 2 gives 540 by 960.
    if (m_laidOutSize.x > 0) return m_laidOutSize;
    return ScreenSize() / m_scaleFactor;
}

void Canvas::Refresh()
{
    // Only a live canvas lays itself out: a template's canvas is still being built (and may
    // yet be placed under another canvas), and an inactive one does so when it wakes.
    if (!isActiveAndEnabled() || !DrivesItsRect()) return;
    const Vector2 screen = ScreenSize();
    const Vector2 size = screen / m_scaleFactor;
    RectTransform* rect = sceneObject().GetComponent<RectTransform>();
    // An unchanged size skips only the reshaping. The position, rotation and scale below are set
    // again regardless, since the pivot, the camera or a parent may have changed.
    if (size != m_laidOutSize) {
        if (rect)
            rect->ReshapeForCanvas([this, size] { m_laidOutSize = size; });
        else
            m_laidOutSize = size;
    }
    const Vector2 pivot = rect ? rect->pivot() : Vector2{0.5f, 0.5f};
    Transform& at = sceneObject().transform();
    // A camera canvas whose camera is unset or gone is laid out like an overlay, which agrees with
    // eventCamera returning null for it.
    const Camera* camera = m_renderMode == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    float scale = m_scaleFactor;
    if (!camera) {
        // The screen in pixels: the pivot sits at its share of the screen.
        at.SetPosition({pivot.x * screen.x, pivot.y * screen.y, 0});
        at.SetRotation(Quaternion::Identity());
    } else {
        // The camera's view, planeDistance in front of it.
        const Transform& eye = camera->sceneObject().transform();
        // World units per screen pixel at the plane. A view 20 units high on a screen 1000 pixels
        // high gives 0.02; at factor 2 the rectangle is 500 high and its scale 0.04, which again
        // makes 20 units.
        const float units = camera->ViewHeightAt(m_planeDistance) / screen.y;
        const Quaternion facing = eye.rotation();
        // The transform sits at the pivot, so a pivot off the centre shifts it to keep the
        // rectangle centred in the view. With the numbers above, a pivot y of 0 gives -500 * 0.02
        // = -10, the lower edge.
        const Vector2 offset = Vector2::Scale(pivot - Vector2{0.5f, 0.5f}, screen) * units;
        at.SetPosition(eye.position() + facing * Vector3{offset.x, offset.y, m_planeDistance});
        at.SetRotation(facing);
        scale = units * m_scaleFactor;
    }
    const Transform* above = at.parent();
    const Vector3 parentScale = above ? above->lossyScale() : Vector3{1, 1, 1};
    // The local scale has to cancel what the parents contribute: a wanted scale of 3 under a
    // parent scale of 2 becomes 1.5. A parent axis of 0 can't be cancelled, so the scale is used
    // as it is there instead of dividing by zero.
    const auto unscale = [scale](float by) { return by == 0 ? scale : scale / by; };
    at.SetLocalScale({unscale(parentScale.x), unscale(parentScale.y), unscale(parentScale.z)});
}

void Canvas::RefreshAll(World& world)
{
    for (SceneObject* object : world.AllObjects())
        for (Canvas* canvas : object->GetComponents<Canvas>()) canvas->Refresh();
}

void Canvas::ApplyFields(const nlohmann::json& fields)
{
    const ComponentFields read(fields, *this, "Canvas");
    read.Read("renderMode", m_renderMode,
              {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
               {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
               {"WorldSpace", RenderMode::WorldSpace}});
    read.Read("scaleFactor", m_scaleFactor, [](float scale) { return scale > 0; }, "a number above 0");
    read.Read("planeDistance", m_planeDistance);
    read.Read("overrideSorting", m_overrideSorting);
    read.Read("sortingOrder", m_sortingOrder);
    read.Read("sortingLayerName", m_sortingLayerName);
    // The fields are read straight into the members, past the setters, so a single layout at the
    // end covers them all.
    Refresh();
}

void Canvas::ApplyReferences(const nlohmann::json& fields, const TemplateReferences& refs)
{
    if (!fields.is_object()) return;
    if (auto found = fields.find("worldCamera"); found != fields.end()) SetWorldCamera(refs.Get<Camera>(*found));
}

}  // namespace Engine
