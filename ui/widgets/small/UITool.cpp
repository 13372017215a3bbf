/*
 * Holds a hit test that refills two static records, and two setters that hand their loads to the
 * SpriteLoadSlot on the target's object. Each setter checks its arguments and captures a handle
 * and the name in an apply step. That step resolves the target again once the load completes, and
 * its boolean result tells the slot whether to let go of the sprite shown before.
 */
#include "ui/widgets/small/UITool.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/log/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Renderer.h"
#include "ui/widgets/small/SpriteLoadSlot.h"

namespace Quillborne::Framework::UI {

using AssetPath = FrameworkConstant::AssetPath;

// One record serves all calls. IsHitUI overwrites its two positions but only reads pointerId, so a
// value a caller puts there through the reference stays in force.
Engine::PointerEventData& UITool::eventDatas()
{
    static Engine::PointerEventData data;
    return data;
}

// Describes the latest IsHitUI call only. Entries are handles, so a caller must resolve each one
// and allow for a graphic destroyed since the test.
std::vector<Engine::ObjectHandle<Engine::Graphic>>& UITool::hit()
{
    static std::vector<Engine::ObjectHandle<Engine::Graphic>> results;
    return results;
}

bool UITool::IsHitUI()
{
    // The event system current now: the one of an earlier world may be gone.
    hit().clear();
    Engine::EventSystem* system = Engine::EventSystem::current();
    // The list was emptied before this return, so no hits of an earlier test remain when there is
    // no event system.
    if (system == nullptr) return false;
    Engine::PointerEventData& data = eventDatas();
    data.position = Engine::Input::pointerPosition();
    data.pressPosition = data.position;
    for (Engine::Graphic* graphic : system->RaycastAll(data.position)) hit().emplace_back(graphic);
    if (!hit().empty()) return true;
    // Reached only with an empty hit list, so a true result from here comes with no graphic to
    // look at in hit().
    return system->IsPointerOverObject(data.pointerId);
}

void UITool::SetImageSprite(Engine::Image* img, const std::optional<std::string>& name, bool is_nativesize)
{
    // The name is checked before the image, so a call lacking both logs only the name.
    if (!name) {
        Log::Error("set_icon Image name 不能为 null !");
        return;
    }
    if (img == nullptr) {
        Log::Error("set_icon Image 不能为 null !");
        return;
    }
    // The image may be destroyed while the load runs, so the apply step gets a handle and not the
    // raw pointer.
    Engine::ObjectHandle<Engine::Image> image(img);
    const std::string icon = *name;
    SpriteLoadSlot::Of(*img).Load(*img, AssetPath::GetImageSprite("Temp", icon),
                                  [image, icon, is_nativesize](const std::shared_ptr<Engine::Sprite>& sprite) {
                                      Engine::Image* target = image.Get();
                                      if (target == nullptr) return false;
                                      if (!sprite) {
                                          Log::Error("SetImageSprite 加载失败，查看资源是否存在，图片格式是否正确:" + icon);
                                          // False makes the slot keep its reference to the earlier
                                          // sprite, which the image still shows.
                                          return false;
                                      }
                                      target->SetOverrideSprite(sprite);
                                      target->SetSprite(sprite);
                                      // A texture of 64 by 32 gives a size delta of (64, 32). An
                                      // object without a RectTransform keeps its size, and the
                                      // sprite still counts as shown.
                                      if (is_nativesize)
                                          if (auto* rect = target->sceneObject().GetComponent<Engine::RectTransform>())
                                              rect->SetSizeDelta({static_cast<float>(sprite->width()),
                                                                  static_cast<float>(sprite->height())});
                                      return true;
                                  });
}

void UITool::SetSpriteRender(Engine::SceneObject* go, const std::optional<std::string>& name)
{
    // A null object and an object without the renderer end in the same error below, which also
    // copes with a missing name.
    auto* renderer = go ? go->GetComponent<Engine::SpriteRenderer>() : nullptr;
    if (renderer == nullptr) {
        Log::Error("SetSpriteRender needs an object with a sprite renderer: " + name.value_or("null"));
        return;
    }
    if (!name) {
        Log::Error("SetSpriteRender name is null");
        return;
    }
    Engine::ObjectHandle<Engine::SpriteRenderer> handle(renderer);
    const std::string texture = *name;
    // Textures for renderers live with the sprites, by their path under the sprite folder.
    SpriteLoadSlot::Of(*renderer).Load(*renderer, AssetPath::GetImageSprite(texture),
                                       [handle, texture](const std::shared_ptr<Engine::Sprite>& sprite) {
                                           Engine::SpriteRenderer* target = handle.Get();
                                           if (target == nullptr) return false;
                                           if (!sprite) {
                                               Log::Error("加载图片失败：" + texture);
                                               target->SetSprite(nullptr);
                                               // True although the load failed: the renderer now
                                               // shows nothing, so the slot has to release the
                                               // earlier sprite. SetImageSprite answers false in
                                               // this case because its image is left unchanged.
                                               return true;
                                           }
                                           target->SetSprite(sprite);
                                           return true;
                                       });
}

}  // namespace Quillborne::Framework::UI
