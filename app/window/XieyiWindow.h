// The agreement title window: a title bar with a close button above a legal page that the web
// page manager opens under it. The title is the first open parameter (a text); the close button
// and Escape hide the page and close the window.
#pragma once

#include "app/window/WindowClicks.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIViewWindowBase.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class XieyiWindow : public Framework::UI::UIViewWindowBase {
public:
    Engine::ObjectHandle<Engine::Button> m_Btn_close;
    Engine::ObjectHandle<Engine::Image> m_Img_bg;
    Engine::ObjectHandle<Engine::Text> m_Txt_title;

    // Hides the page, then closes the window; nothing while the window is already closing.
    void OnCloseBtnClick();

    bool Escape2CloseWindow() const override { return true; }
    bool OnEscapeActive() override;

protected:
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    void OnCompleteEnterAnim() override {}
    void OnCompleteExitAnim() override {}

private:
    void GetObservedComponents();
    void GetCustomComponents() {}
    void InitializeValues() {}
    // The title from the first open parameter when it is a text, else empty.
    void ResetValues();
    void RegisterEvents();

    WindowClicks m_clicks;
};

}  // namespace Quillborne::App
