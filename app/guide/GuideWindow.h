// The app's guide window, opened by the guide as "GuideWindow": the default tip is placed at
// once (no typing) and the middle tip stays hidden while a step shows its tips.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "ui/guide/GuideWindowBase.h"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class GuideWindow : public Framework::UI::GuideWindowBase {
public:
    // The template's component type.
    static constexpr const char* c_componentName = "Quillborne.App.GuideWindow";

    // Binds "MidTips" and "Text_midTip" at every open, after the base's children.
    void OnOpenUI() override;
    // Empty text hides "Tips"; otherwise "Tips" shows at the position with the text set at
    // once. Either way the middle tip text hides.
    void ShowDefaultTips(const std::string& defaultContent, const Engine::Vector3& decaultPos) override;
    void ShowCustomTips(const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents) override;

    Engine::ObjectHandle<Engine::SceneObject> m_MidTips;
    Engine::ObjectHandle<Engine::Text> mt_Text_midTip;
};

}  // namespace Quillborne::App
