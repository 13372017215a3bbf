// The agreement title window: a title bar with a close button above a legal page that the web
// page manager opens under it. It binds its children when initialised and shows its first open
// parameter (a text) as the title; its close handling comes later.
#pragma once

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

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    void GetObservedComponents();
    // The title from the first open parameter when it is a text, else empty.
    void ResetValues();
};

}  // namespace Quillborne::App
