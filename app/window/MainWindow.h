// The main window: opened by the start gate once start-up is done. It binds its download
// button when initialised; its click handling comes later.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIViewWindowBase.h"

namespace Engine {
class Button;
}

namespace Quillborne::App {

class MainWindow : public Framework::UI::UIViewWindowBase {
public:
    Engine::ObjectHandle<Engine::Button> m_Btn_Download;

protected:
    void OnInit() override;

private:
    void GetObservedComponents();
};

}  // namespace Quillborne::App
