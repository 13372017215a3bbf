/*
 * Shows a title over a legal page and closes both together. OnInit finds the widgets, each open
 * sets the title and adds the close handler, and OnClose removes it. The button and Escape share
 * OnCloseBtnClick.
 */
#include "app/window/XieyiWindow.h"

#include "app/window/ShellWindowCalls.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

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
    RegisterEvents();
}

void XieyiWindow::OnClose() { m_clicks.RemoveAll(); }

void XieyiWindow::GetObservedComponents()
{
    m_Btn_close = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_close"));
    m_Img_bg = Engine::ObjectHandle<Engine::Image>(GetImage("Img_bg"));
    m_Txt_title = Engine::ObjectHandle<Engine::Text>(GetText("Txt_title"));
}

void XieyiWindow::ResetValues()
{
    // Written on each open, so a missing or non-text parameter clears the title of the previous
    // open.
    if (Engine::Text* title = m_Txt_title.Get()) title->SetText(FirstOpenParamText(m_OpenUIParams));
}

void XieyiWindow::RegisterEvents()
{
    m_clicks.Add(m_Btn_close, [this] { OnCloseBtnClick(); });
}

void XieyiWindow::OnCloseBtnClick() { HidePageAndClose(*this, "XieyiWindow.OnCloseBtnClick"); }

bool XieyiWindow::OnEscapeActive()
{
    OnCloseBtnClick();
    return true;
}

}  // namespace Quillborne::App
