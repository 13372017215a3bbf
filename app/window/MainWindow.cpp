#include "app/window/MainWindow.h"

#include "platform/engine/ui/Widgets.h"

namespace Quillborne::App {

void MainWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetObservedComponents();
}

void MainWindow::GetObservedComponents()
{
    m_Btn_Download = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_Download"));
}

}  // namespace Quillborne::App
