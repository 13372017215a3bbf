// The privacy consent window, opened on a first start with the continuation as its one open
// parameter. Agreeing stores the consent at once, sends the two consent events, lets the
// app-play manager run its consent steps and then runs the continuation (once per open). The
// two agreement buttons open the privacy policy and the user agreement. It does not take Escape.
#pragma once

#include "app/window/WindowClicks.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIViewWindowBase.h"

#include <functional>

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class UserPrivacyAgreeWindow : public Framework::UI::UIViewWindowBase {
public:
    // The continuation after consent, passed as the one open parameter (in a std::any).
    using AgreeAction = std::function<void()>;

    static constexpr const char* ClickAgreeEvent = "click_agree_private";
    static constexpr const char* PrivacyButtonEvent = "privacy_btn";
    static constexpr const char* PrivacyAgreementEvent = "privacy_agree";
    static constexpr const char* UserAgreementEvent = "acount_agree";

    Engine::ObjectHandle<Engine::Button> m_Btn_agree;
    Engine::ObjectHandle<Engine::Button> m_Btn_privacyXieyi;
    Engine::ObjectHandle<Engine::Button> m_Btn_userXieyi;
    Engine::ObjectHandle<Engine::Text> m_Txt_bottomContent;
    Engine::ObjectHandle<Engine::Text> m_Txt_phoneInfo;
    Engine::ObjectHandle<Engine::Text> m_Txt_saveInfo;
    Engine::ObjectHandle<Engine::Text> m_Txt_start;
    Engine::ObjectHandle<Engine::Text> m_Txt_title;
    Engine::ObjectHandle<Engine::Text> m_Txt_topContent;

    // This open's continuation; taken (left empty) by the first agree of the open.
    AgreeAction OnAgreeBtnClickAction;

    void On_Btn_agree_Clicked();
    void On_Btn_privacyXieyi_Clicked();
    void On_Btn_userXieyi_Clicked();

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
    // The first open parameter as the continuation when it is an AgreeAction, else none.
    void ResetValues();
    void RegisterEvents();

    WindowClicks m_clicks;
};

}  // namespace Quillborne::App
