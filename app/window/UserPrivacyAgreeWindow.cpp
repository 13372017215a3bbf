#include "app/window/UserPrivacyAgreeWindow.h"

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

namespace Quillborne::App {

void UserPrivacyAgreeWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetObservedComponents();
}

void UserPrivacyAgreeWindow::GetObservedComponents()
{
    m_Btn_agree = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_agree"));
    m_Btn_privacyXieyi = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_privacyXieyi"));
    m_Btn_userXieyi = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_userXieyi"));
    m_Txt_bottomContent = Engine::ObjectHandle<Engine::Text>(GetText("Txt_bottomContent"));
    m_Txt_phoneInfo = Engine::ObjectHandle<Engine::Text>(GetText("Txt_phoneInfo"));
    m_Txt_saveInfo = Engine::ObjectHandle<Engine::Text>(GetText("Txt_saveInfo"));
    m_Txt_start = Engine::ObjectHandle<Engine::Text>(GetText("Txt_start"));
    m_Txt_title = Engine::ObjectHandle<Engine::Text>(GetText("Txt_title"));
    m_Txt_topContent = Engine::ObjectHandle<Engine::Text>(GetText("Txt_topContent"));
}

}  // namespace Quillborne::App
