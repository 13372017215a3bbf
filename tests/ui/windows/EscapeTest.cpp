// The layer stacks and Escape: which windows are stacked, the pause after every open on game
// time, message boxes owning Escape, and the walk from PopUp down to Fixed.
#include "ui/windows/UIStackManager.h"

#include "platform/engine/Input.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/windows/WindowsFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Quillborne::Testing::ThrownMessage;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Closes over `frames` frames of its own routine.
class SlowCloseWindow : public JournalWindow {
public:
    int frames = 4;
    Engine::Routine ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs) override
    {
        for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
        animComplete(this, callBack, objs);
    }
};

class EscapeTest : public WindowsTest {
protected:
    UIStackManager& Stacks() { return *UIManager::UIStackManager(); }

    template <class T = JournalWindow>
    T* Open(const std::string& name, UIType type)
    {
        T* window = MakeWindow<T>(name, type);
        EXPECT_EQ(UIManager::OpenUIWindow(name), window);
        return window;
    }

    void PressEscape()
    {
        Engine::Input::PressKey(Engine::KeyCode::Escape);
        Frame();
    }
};

constexpr float Sixteenth = 1.0f / 16;

TEST_F(EscapeTest, AGameWindowIsLayeredButNeverStackedAndItsStackCannotBeAskedFor)
{
    JournalWindow* hud = Open("Hud", UIType::GameUI);
    Open("Shop", UIType::Normal);

    EXPECT_EQ(hud->sceneObject().Parent(), UIManager::UIManagerGo()->Find("UICamera/Canvas/GameUI"));
    EXPECT_TRUE(Stacks().m_fixedStack.empty());
    EXPECT_TRUE(Stacks().m_popupStack.empty());
    EXPECT_TRUE(Stacks().m_topBarStack.empty());
    EXPECT_EQ(Stacks().m_normalStack.size(), 1u);
    EXPECT_EQ(UIManager::GetNormalUICount(), 1);
    for (auto ask : std::vector<std::function<void()>>{[&] { (void)Stacks().GetLastUI(UIType::GameUI); },
                                                       [&] { Stacks().CloseLastUIWindow(UIType::GameUI); },
                                                       [&] { UIManager::CloseLastUI(UIType::GameUI); }})
        EXPECT_EQ(ThrownMessage(ask), "CloseLastUIWindow does not support GameUI");
    EXPECT_TRUE(UIManager::GetIsExits(hud));
}

TEST_F(EscapeTest, EveryOpenPausesEscapeUntilThreeTenthsOfGameTimeAfterTheLastOne)
{
    Frame();
    ASSERT_TRUE(UIManager::IsEscapeWork());
    Open("First", UIType::Normal);
    EXPECT_FALSE(UIManager::IsEscapeWork());
    EXPECT_FALSE(UIManager::WebViewEscapeKey());
    Frames(3, Sixteenth);  // 0.1875 s later
    Open("Second", UIType::GameUI);
    Frames(4, Sixteenth);  // 0.4375 s after the first: its pause would be over
    EXPECT_FALSE(UIManager::IsEscapeWork());
    Frames(2, Sixteenth);  // 0.375 s after the second
    EXPECT_TRUE(UIManager::IsEscapeWork());
    EXPECT_TRUE(UIManager::WebViewEscapeKey());
}

TEST_F(EscapeTest, ThePauseFollowsGameTimeSoAStoppedClockKeepsEscapeOff)
{
    Open("Shop", UIType::Normal);
    world().Step(0.0f, 0.5f);  // real time goes on, game time stands still
    world().Step(0.0f, 0.5f);
    EXPECT_FALSE(UIManager::IsEscapeWork());
    Frames(3);
    EXPECT_TRUE(UIManager::IsEscapeWork());
}

TEST_F(EscapeTest, EscapeStaysOffWhileAMessageBoxIsShownAndComesBackWhenTheLastOneCloses)
{
    // The pause of an open ends while a box is shown: the box keeps Escape.
    Open("Shop", UIType::Normal);
    UIManager::ModalOpened();
    UIManager::ModalOpened();
    Frames(4);
    EXPECT_FALSE(UIManager::IsEscapeWork());
    UIManager::ModalClosed();
    EXPECT_FALSE(UIManager::IsEscapeWork());
    UIManager::ModalClosed();
    EXPECT_TRUE(UIManager::IsEscapeWork());

    // A box that closes while an open's pause runs leaves Escape to the pause.
    UIManager::ModalOpened();
    Open("Bag", UIType::Normal);
    UIManager::ModalClosed();
    EXPECT_FALSE(UIManager::IsEscapeWork());
    Frames(3);
    EXPECT_TRUE(UIManager::IsEscapeWork());
}

TEST_F(EscapeTest, TheWalkAsksTheTopOfEachStackFromPopUpToFixedUntilOneAnswers)
{
    JournalWindow* hud = Open("Hud", UIType::GameUI);
    hud->escapeAnswer = true;
    Open("Base", UIType::Fixed)->escapeAnswer = true;
    Open("Covered", UIType::Normal)->escapeCloses = true;
    JournalWindow* shop = Open("Shop", UIType::Normal);
    shop->escapeCloses = true;
    Open("Tip", UIType::PopUp);  // answers false
    Frames(3);
    journal.clear();

    PressEscape();
    EXPECT_THAT(journal, ElementsAre("hook OnEscapeActive Tip", "hook OnEscapeActive Shop", "hook OnCompleteExitAnim",
                                     "hook OnClose"));
    EXPECT_EQ(shop->windowStatus, UIWindowBase::WindowStatus::Close);
    EXPECT_EQ(Stacks().GetLastUI(UIType::Normal)->sceneObject().name(), "Covered");

    // Closing does not pause Escape; an open does.
    journal.clear();
    Open("Toast", UIType::TopBar);
    PressEscape();
    EXPECT_TRUE(journal.empty());
    Frames(3);
    PressEscape();
    EXPECT_THAT(journal, ElementsAre("hook OnEscapeActive Tip", "hook OnEscapeActive Toast", "hook OnEscapeActive Covered",
                                     "hook OnCompleteExitAnim", "hook OnClose"));

    // With nothing above that answers, the Fixed top is the last one asked.
    journal.clear();
    PressEscape();
    EXPECT_THAT(journal, ElementsAre("hook OnEscapeActive Tip", "hook OnEscapeActive Toast", "hook OnEscapeActive Base"));
}

TEST_F(EscapeTest, AWindowInItsAnimatedCloseIsPassedOverAndTheWalkGoesOnToTheNextStack)
{
    JournalWindow* base = Open("Base", UIType::Fixed);
    base->escapeAnswer = true;
    JournalWindow* below = Open("Below", UIType::Normal);
    below->escapeAnswer = true;
    auto* slow = Open<SlowCloseWindow>("Slow", UIType::Normal);
    slow->escapeCloses = true;
    Frames(3);
    journal.clear();

    PressEscape();
    ASSERT_EQ(slow->windowStatus, UIWindowBase::WindowStatus::CloseAnim);
    PressEscape();
    EXPECT_THAT(journal, ElementsAre("hook OnEscapeActive Slow", "hook OnEscapeActive Base"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    Frames(4);
    EXPECT_EQ(slow->windowStatus, UIWindowBase::WindowStatus::Close);
    EXPECT_EQ(Stacks().GetLastUI(UIType::Normal), below);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
