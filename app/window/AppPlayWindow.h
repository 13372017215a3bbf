// The player window: the user's name and avatar, offered to the game code.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/Signal.h"
#include "ui/windows/UIViewWindowBase.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Image;
class Texture2D;
using Sprite = Texture2D;
class Text;
}  // namespace Engine

namespace Quillborne::App {

class AppPlayWindow : public Framework::UI::UIViewWindowBase {
public:
    static constexpr const char* UserNamePrefix = "用户";

    Engine::ObjectHandle<Engine::Image> m_Img_avatar;
    Engine::ObjectHandle<Engine::Button> m_Btn_avatar;
    Engine::ObjectHandle<Engine::Text> m_Txt_playerName;

    // The avatar's click: nothing yet.
    void OnShowItemListBenClicked() {}
    // Shows the user's name (the nick name when known, else "用户" and the last four
    // characters of the open user id, "用户" alone before the login) and the avatar.
    void ShowUserInfo();
    void SetUserName(const std::string& n);
    void SetUserSprite(std::shared_ptr<Engine::Sprite> a);

    // The name ShowUserInfo shows for that nick name and open user id; the full id never.
    static std::string DisplayName(std::string_view nickName, std::string_view openUid);

protected:
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    void OnCompleteEnterAnim() override {}
    void OnCompleteExitAnim() override {}

private:
    void GetCustomComponents();
    void RegisterEvents();

    Engine::Signal<>::Token m_avatarClickToken = 0;
};

}  // namespace Quillborne::App
