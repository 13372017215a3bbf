// The base of the guide window: the full-screen window the guide opens as "GuideWindow". It
// holds the darkening mask, the default tip and the custom tips (typed out), the hand hints
// it places next to controls of other windows, and the effects it spawns from the UI pool
// group. The application's guide window derives from it.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIWindowBase.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class PoolGroup;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class InputUIOnClickEvent;

class GuideWindowBase : public UIWindowBase {
public:
    GuideWindowBase();

    // Bound only by GetObservedComponents().
    Engine::ObjectHandle<Engine::Button> m_Btn_mask;
    Engine::ObjectHandle<Engine::Image> m_Img_mask;
    Engine::ObjectHandle<Engine::RectTransform> m_RectTrans_Tips;
    Engine::ObjectHandle<Engine::Text> m_Txt_tip;

    // ---- Window hooks ----
    // Binds "mask" and listens to its clicks, then OnInitUI().
    void OnInit() override;
    void OnUIDestroy() override {}
    // Binds "mask" (image), "Text_tip" and "Tips", then OnOpenUI().
    void OnOpen() override;

    // ---- Added hooks, in this order ----
    virtual void OnInitUI() {}
    virtual void OnOpenUI() {}
    // Empty text: the tip panel hides. Otherwise the text is typed into "Text_tip" over
    // 0.1 s per character and the panel placed at (x, y) of the position.
    virtual void ShowDefaultTips(const std::string& defaultContent, const Engine::Vector3& decaultPos);
    // Each named text child gets its text typed in and is shown with its parent. Names that
    // are empty or name no child are logged and skipped.
    virtual void ShowCustomTips(const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents);
    virtual void ClearTips();
    // 0 hides the mask; any other alpha shows it with its colour kept.
    virtual void SetMaskAlpha(float alpha);

    void OnClickMask(const InputUIOnClickEvent& click);
    void GetObservedComponents();
    static Engine::PoolGroup* UIPoolGroup();

    void ShowTips(const std::string& defaultContent, const Engine::Vector3& decaultPos,
                  const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents);

    // ---- Hand hints ----
    void ShowGuideUIByObject(const std::string& uiName, UIBase* window, const std::string& objName,
                             const Engine::Vector3& offset, bool isFollow);
    void ShowGuideUIByItem(const std::string& uiName, UIBase* window, const std::string& itemName,
                           const Engine::Vector3& offset, bool isFollow);
    // Places the hint next to the target: offset (1, 0, 0) puts its near edge one target width
    // right of the target's pivot; (0, 0, 0) centres it there.
    void ShowGuideUI(Engine::SceneObject* guideUI, Engine::SceneObject* aimUI, const Engine::Vector3& offset,
                     bool isFollow);
    void HideGuideUI(const std::string& uiName);
    void HideAllGuideUI();

    // ---- Effects ----
    // An instance of the pooled effect, or null while its template loads (the load is started).
    Engine::Transform* CreateEffect(const std::string& effectName);
    void CreateEffect(const std::string& effectName, Engine::SceneObject* ui, const Engine::Vector3& offset, bool isFollow);
    void CreateEffect(const std::string& effectName, const std::string& windowName, const std::string& itemName,
                      bool isFollow);
    void ClearEffect();

    // What the window shows now (for the guide and tests).
    const std::vector<Engine::ObjectHandle<Engine::SceneObject>>& effects() const { return m_effectList; }
    const std::vector<Engine::ObjectHandle<Engine::SceneObject>>& guideUis() const { return m_guideUiList; }

protected:
    std::vector<Engine::ObjectHandle<Engine::SceneObject>> m_effectList;
    std::vector<Engine::ObjectHandle<Engine::SceneObject>> m_guideUiList;
    std::vector<Engine::ObjectHandle<Engine::Text>> m_customTxtList;
    Engine::ObjectHandle<Engine::Image> m_mask;
    Engine::ObjectHandle<Engine::Text> m_TipText;
    Engine::ObjectHandle<Engine::RectTransform> m_TipTransfrom;
    Engine::ObjectHandle<Engine::Button> _maskBtn;

private:
    // Spawns a pooled effect under the window's rectangle and keeps it.
    Engine::SceneObject* SpawnEffect(const std::string& effectName);
    // A child of the window by name, or null (logged with `what`).
    Engine::SceneObject* FindChild(const std::string& name, const char* what);
};

}  // namespace Quillborne::Framework::UI
