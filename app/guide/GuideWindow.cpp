/*
 * Binds the app's two middle-tip children at opening and replaces the base's display of the
 * default tip. Children are held through object handles and fetched right before use, so a missing
 * panel or text skips only its own part. The middle text can be hidden only after OnOpenUI has
 * bound it.
 */
#include "app/guide/GuideWindow.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Graphic.h"

namespace Quillborne::App {

void GuideWindow::OnOpenUI()
{
    m_MidTips = Engine::ObjectHandle<Engine::SceneObject>(GetSceneObject("MidTips"));
    mt_Text_midTip = Engine::ObjectHandle<Engine::Text>(GetText("Text_midTip"));
}

void GuideWindow::ShowDefaultTips(const std::string& defaultContent, const Engine::Vector3& decaultPos)
{
    if (Engine::RectTransform* panel = m_TipTransfrom.Get()) {
        if (defaultContent.empty()) {
            panel->sceneObject().SetActive(false);
        } else {
            panel->sceneObject().SetActive(true);
            if (Engine::Text* text = m_TipText.Get()) text->SetText(defaultContent);
            // Only x and y place the panel; the z of the given position is dropped.
            panel->SetAnchoredPosition({decaultPos.x, decaultPos.y});
        }
    }
    if (Engine::Text* midTip = mt_Text_midTip.Get()) midTip->sceneObject().SetActive(false);
}

void GuideWindow::ShowCustomTips(const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents)
{
    GuideWindowBase::ShowCustomTips(textObjects, textContents);
}

}  // namespace Quillborne::App
