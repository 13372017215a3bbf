// The privacy consent window: binds its three buttons and six texts when initialised; its click
// handling and the continuation after consent come later.
#pragma once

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

    Engine::ObjectHandle<Engine::Button> m_Btn_agree;
    Engine::ObjectHandle<Engine::Button> m_Btn_privacyXieyi;
    Engine::ObjectHandle<Engine::Button> m_Btn_userXieyi;
    Engine::ObjectHandle<Engine::Text> m_Txt_bottomContent;
    Engine::ObjectHandle<Engine::Text> m_Txt_phoneInfo;
    Engine::ObjectHandle<Engine::Text> m_Txt_saveInfo;
    Engine::ObjectHandle<Engine::Text> m_Txt_start;
    Engine::ObjectHandle<Engine::Text> m_Txt_title;
    Engine::ObjectHandle<Engine::Text> m_Txt_topContent;

protected:
    void OnInit() override;

private:
    void GetObservedComponents();
};

}  // namespace Quillborne::App
