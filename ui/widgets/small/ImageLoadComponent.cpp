/*
 * Fetches the sprite that iconName names and puts it on the object's image. Awake and OnEnable
 * both lead to LoadImage, which passes the request to the SpriteLoadSlot of that image; the slot's
 * callback sets the sprite and then records the image in loadImage.
 */
#include "ui/widgets/small/ImageLoadComponent.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/log/Log.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/widgets/small/SpriteLoadSlot.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void ImageLoadComponent::ApplyFields(const nlohmann::json& fields)
{
    Engine::ComponentFields(fields, *this, "ImageLoadComponent").Read("iconName", iconName);
}

void ImageLoadComponent::Awake() { LoadImage(); }

void ImageLoadComponent::OnEnable()
{
    // A null here also covers a first load that is still running; LoadImage then finds the same
    // path pending and starts nothing.
    Engine::Image* shown = loadImage.Get();
    if (shown == nullptr || !shown->sprite()) LoadImage();
}

// The result reflects loads that have already ended, so a first call can return null although it
// has just started a load. The error paths likewise return what an earlier load left.
Engine::Image* ImageLoadComponent::LoadImage()
{
    auto* image = sceneObject().GetComponent<Engine::Image>();
    if (image == nullptr) {
        Log::Error(" Dont have Image!!!");
        return loadImage.Get();
    }
    if (iconName.empty()) {
        Log::Error("ImageLoadComponent on " + sceneObject().name() + " has no iconName");
        return loadImage.Get();
    }
    const std::string path = FrameworkConstant::AssetPath::GetImageSprite("Temp", iconName);
    SpriteLoadSlot& slot = SpriteLoadSlot::Of(*image);
    // Creation and the first enabling ask for the same sprite: one load answers both.
    if (slot.Pending(*image) && slot.PendingPath(*image) == path) return loadImage.Get();
    // Both are handles because either object may be destroyed before the load ends. Without the
    // image the callback returns false; without the component the sprite is still set and only the
    // record in loadImage is skipped.
    Engine::ObjectHandle<ImageLoadComponent> self(this);
    Engine::ObjectHandle<Engine::Image> target(image);
    slot.Load(*image, path, [self, target](const std::shared_ptr<Engine::Sprite>& sprite) {
        Engine::Image* shown = target.Get();
        if (shown == nullptr) return false;
        shown->SetSprite(sprite);
        if (ImageLoadComponent* component = self.Get()) component->loadImage = target;
        return true;
    });
    return loadImage.Get();
}

}  // namespace Quillborne::Framework::UI
