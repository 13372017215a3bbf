#include "app/window/XieyiWindow.h"

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <string>

namespace Quillborne::App {

void XieyiWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetObservedComponents();
}

void XieyiWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    ResetValues();
}

void XieyiWindow::GetObservedComponents()
{
    m_Btn_close = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_close"));
    m_Img_bg = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg"));
    m_Txt_title = Engine::ObjectHandle<Engine::Text>(GetText("Txt_title"));
}

void XieyiWindow::ResetValues()
{
    Engine::Text* title = m_Txt_title.Get();
    if (title == nullptr) return;
    std::string text;
    if (!m_OpenUIParams.empty()) {
        const std::any& first = m_OpenUIParams.front();
        if (const auto* value = std::any_cast<std::string>(&first)) text = *value;
        else if (const auto* literal = std::any_cast<const char*>(&first); literal != nullptr && *literal != nullptr)
            text = *literal;
    }
    title->SetText(text);
}

}  // namespace Quillborne::App
