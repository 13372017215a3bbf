// The web title window: a title bar above a web page of the in-app view, with screenshot
// sharing and a name-changed hook. The ranking page's "share" and "nameok" reach a window of
// this class opened as "RankWindow" as the by-name messages "OnClickShare" and "OnChangeName".
// The close buttons and Escape hide the page and close the window.
#pragma once

#include "app/window/WindowClicks.h"
#include "platform/engine/Message.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIViewWindowBase.h"

#include <any>
#include <string_view>

namespace Engine {
class Button;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class WebBroserWindow : public Framework::UI::UIViewWindowBase, public Engine::MessageReceiver {
public:
    static constexpr const char* ShareBackgroundName = "Go_ShareBG2";

    Engine::ObjectHandle<Engine::Button> m_Btn_close;
    Engine::ObjectHandle<Engine::Button> m_Btn_Close;
    Engine::ObjectHandle<Engine::SceneObject> m_Go_ewm;
    Engine::ObjectHandle<Engine::SceneObject> m_Go_ShareBG2;
    Engine::ObjectHandle<Engine::Text> m_Txt_cash;
    Engine::ObjectHandle<Engine::Text> m_Txt_invitecode;
    Engine::ObjectHandle<Engine::Text> m_Txt_title;

    // Hides the page, then closes the window; nothing while the window is already closing.
    void OnCloseBtnClick();
    void OnClickShare();
    // Asks the server for the user's rank again, with no actions.
    void OnChangeName();
    // The page hidden and the share background shown while the screenshot is shared; however
    // the share ends, the background goes and the page comes back unless the window was
    // closed meanwhile (the picture is removed by the share module once the sheet has
    // answered). Nothing while the window is not open or a share is under way.
    void ShareGame();
    // True while a share started here has not completed.
    bool IsSharing() const { return m_sharing; }

    // "OnClickShare" and "OnChangeName", exactly; anything else is not taken.
    bool ReceiveMessage(std::string_view name, const std::any& argument) override;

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
    void ResetValues();
    void RegisterEvents();
    void OnShareCompleted();

    WindowClicks m_clicks;
    bool m_sharing = false;
};

}  // namespace Quillborne::App
