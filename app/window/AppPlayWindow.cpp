/*
 * Binds the avatar and name widgets at initialisation, listens to the avatar's click while the
 * window is open and lets callers fill in name and picture. ShowUserInfo reads the user from the
 * shell services, has DisplayName choose the text and passes it to SetUserName. Widgets are looked
 * up through their handles at each use, and a missing one skips that step.
 */
#include "app/window/AppPlayWindow.h"

#include "app/window/ShellServices.h"
#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

namespace Quillborne::App {

namespace {

constexpr std::size_t ShownIdCharacters = 4;

// The last `count` characters of a UTF-8 text, never splitting one.
std::string_view LastCharacters(std::string_view text, std::size_t count)
{
    // Walks back from the end and counts only bytes that start a character. For "a用户" (7 bytes)
    // and a count of 2, start stops at 4, then at 1, and six bytes are returned. A text shorter
    // than the count comes back whole.
    std::size_t start = text.size();
    while (start > 0 && count > 0) {
        --start;
        // Continuation bytes (10xxxxxx) belong to the character that starts before them.
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) --count;
    }
    return text.substr(start);
}

}  // namespace

void AppPlayWindow::OnInit()
{
    UIViewWindowBase::OnInit();
    GetCustomComponents();
}

void AppPlayWindow::GetCustomComponents()
{
    m_Img_avatar = Engine::ObjectHandle<Engine::Image>(GetImage("Img_Btn_avatar"));
    m_Btn_avatar = Engine::ObjectHandle<Engine::Button>(GetButton("Img_Btn_avatar"));
    m_Txt_playerName = Engine::ObjectHandle<Engine::Text>(GetText("Txt_playerName"));
}

void AppPlayWindow::OnOpen()
{
    UIViewWindowBase::OnOpen();
    RegisterEvents();
}

void AppPlayWindow::RegisterEvents()
{
    Engine::Button* button = m_Btn_avatar.Get();
    // A non-zero token means the handler is already attached; adding another would run it twice
    // per click.
    if (button == nullptr || m_avatarClickToken != 0) return;
    m_avatarClickToken = button->onClick().Add([this] { OnShowItemListBenClicked(); });
}

void AppPlayWindow::OnClose()
{
    if (m_avatarClickToken == 0) return;
    if (Engine::Button* button = m_Btn_avatar.Get()) button->onClick().Remove(m_avatarClickToken);
    // Cleared even when the button is gone, so the next opening can register again.
    m_avatarClickToken = 0;
}

std::string AppPlayWindow::DisplayName(std::string_view nickName, std::string_view openUid)
{
    if (!nickName.empty()) return std::string(nickName);
    // The open user id is the identity every request carries: only its tail is shown.
    std::string name(UserNamePrefix);
    // An id ending in 5678 gives "用户5678"; an empty id adds nothing.
    name += LastCharacters(openUid, ShownIdCharacters);
    return name;
}

void AppPlayWindow::ShowUserInfo()
{
    std::string name;
    if (const ShellServices* services = ShellServices::Current()) {
        name = DisplayName(services->GetNickName(), services->GetOpenUid());
    } else {
        Framework::Log::Write(Framework::LogLevel::Warning, "AppPlayWindow: no shell services are installed; the user is shown unnamed.");
        name = DisplayName({}, {});
    }
    SetUserName(name);
    if (Engine::Image* avatar = m_Img_avatar.Get()) avatar->sceneObject().SetActive(true);
    if (Engine::Text* text = m_Txt_playerName.Get()) text->sceneObject().SetActive(true);
}

void AppPlayWindow::SetUserName(const std::string& n)
{
    if (Engine::Text* text = m_Txt_playerName.Get()) text->SetText(n);
}

void AppPlayWindow::SetUserSprite(std::shared_ptr<Engine::Sprite> a)
{
    if (Engine::Image* avatar = m_Img_avatar.Get()) avatar->SetSprite(std::move(a));
}

}  // namespace Quillborne::App
