// The main window: opened by the start gate once start-up is done. Its one button opens the
// download page of the build settings full-screen in the in-app web view; Escape closes it.
#pragma once

#include "app/window/WindowClicks.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/windows/UIViewWindowBase.h"

#include <optional>
#include <string>

namespace Engine {
class Button;
}

namespace Quillborne::App {

class MainWindow : public Framework::UI::UIViewWindowBase {
public:
    // The build settings that name the download page and the host it must lie on.
    static constexpr const char* DownloadPageSetting = "DownloadPageUrl";
    static constexpr const char* WebPageHostSetting = "WebPageHost";

    Engine::ObjectHandle<Engine::Button> m_Btn_Download;

    void On_Btn_Download_Clicked();
    void CloseSelfWinodw();

    // The download page when the build's value is an https address on the web page host;
    // none (logged at Error, the address itself left out) otherwise.
    static std::optional<std::string> DownloadPageUrl();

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
    void RegisterEvents();

    WindowClicks m_clicks;
};

}  // namespace Quillborne::App
