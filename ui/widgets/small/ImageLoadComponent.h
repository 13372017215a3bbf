// An image that loads its own sprite, "Temp"/iconName, when it is created and whenever it is
// enabled without a sprite. One load runs per request: enabling while it runs starts none.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {
class Image;
}

namespace Quillborne::Framework::UI {

class ImageLoadComponent : public Engine::Component {
public:
    std::string iconName;
    // The image of the object once a load of it has ended.
    Engine::ObjectHandle<Engine::Image> loadImage;

    // Starts the load of iconName into the image of the object (unless that very load is
    // already running) and returns loadImage as it is now.
    Engine::Image* LoadImage();

    // "iconName".
    void ApplyFields(const nlohmann::json& fields);

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Quillborne::Framework::UI
