// 3D model previews for UI raw images: each model stands far from the game scene in front
// of a camera of its own that draws only the model's layer into a render texture. The tool
// makes and disposes previews, keeps the made ones in a row 20 units apart, and lets a drag
// across a UI object turn a model.
#pragma once

#include "platform/engine/Math.h"
#include "ui/widgets/UIModelShowData.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RenderTexture;
class SceneObject;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class UIModelShowTool {
public:
    UIModelShowTool() = delete;

    static inline const Engine::Vector3 s_ShowSpace{0, 20, 0};
    static inline const Engine::Vector3 s_StartPosition{5000, 5000, 5000};
    static inline const std::string s_defaultLayer = "UI";
    static constexpr bool c_defaultOrthographic = true;
    static constexpr float c_defaultOrthographicSize = 0.72f;
    static constexpr float c_defaultFOV = 60;
    static inline const Engine::Color s_defaultBackgroundColor{0, 0, 0, 0};
    static inline const Engine::Vector3 s_defaultLocationPosition{0, 0, 10};
    static inline const Engine::Vector3 s_defaultEulerAngles{0, 180, 0};
    static inline const Engine::Vector3 s_defaultLocalScale{1, 1, 1};
    static inline const Engine::Vector3 s_defaultTexSize{512, 512, 100};
    static inline const Engine::Vector2 s_clippingPlanes{0.2f, 20};

    // A listed preview of a model spawned from the UI pool group. Null, with nothing made,
    // when the group has no pool of that template ("请先加载Vorplat", logged) or no layer has
    // that name (logged).
    static std::shared_ptr<UIModelShowData> CreateModelData(const std::string& templateName,
                                                            const std::string& layerName = s_defaultLayer,
                                                            const UIModelShowOptions& options = {});
    // The older fixed set-up, not listed: the model, with its texture in `tex`; null (and
    // `tex` null) when the pool has no such template.
    static Engine::SceneObject* Create(const std::string& templateName, std::shared_ptr<Engine::RenderTexture>& tex);
    // Disposes the preview, releases its render texture, unlists it and re-places the rest.
    // Null data is refused with QuillborneFrameworkException.
    static void DisposeModelShow(const std::shared_ptr<UIModelShowData>& data);
    // A drag across `UIObj` turns `modelObj`: a ModelRotate on the model, driven by the UI
    // object's event trigger (its entries replaced).
    static void AddDrag(Engine::SceneObject* UIObj, Engine::SceneObject* modelObj);
    // Places the i-th listed preview at s_StartPosition + i * s_ShowSpace. Previews whose
    // objects are gone (a scene change destroyed them) are unlisted first and their textures
    // released, so they hold no place in the row.
    static void ResetModelShowPosition();

    static const std::vector<std::shared_ptr<UIModelShowData>>& modelShowList();

private:
    static std::vector<std::shared_ptr<UIModelShowData>>& List();
};

}  // namespace Quillborne::Framework::UI
