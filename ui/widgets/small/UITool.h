// Static UI helpers for game code: whether the pointer is over the UI, and sprites loaded by
// name into an image or a sprite renderer. Each image and renderer shows its newest load and
// holds one reference, to what it shows (SpriteLoadSlot).
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Graphic;
class Image;
class SceneObject;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class UITool {
public:
    UITool() = delete;

    // The pointer record of the hit test and the graphics it hit, topmost first.
    static Engine::PointerEventData& eventDatas();
    static std::vector<Engine::ObjectHandle<Engine::Graphic>>& hit();

    // True when a UI graphic that takes raycasts lies under the pointer, or else when the
    // current event system reports the pointer over a UI object; false without one.
    static bool IsHitUI();
    // Loads the sprite "Temp"/name into the image (override sprite, then sprite), at its native
    // size when asked. A failed load leaves the image as it was (logged).
    static void SetImageSprite(Engine::Image* img, const std::optional<std::string>& name, bool is_nativesize = false);
    // Loads the texture `name` into the sprite renderer of `go`, as a sprite of the whole
    // texture pivoted at its centre; a failed load clears the renderer's sprite (logged).
    static void SetSpriteRender(Engine::SceneObject* go, const std::optional<std::string>& name);
};

}  // namespace Quillborne::Framework::UI
