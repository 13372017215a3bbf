// The message box from the shipped template: its parts by style, answers by a click injected
// through the event system and by Escape, the window manager's Escape held while any box is
// shown, reuse with the new callback only, routines waiting for the hide, and the disposal.
#include "ui/messages/MessageBox.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/requests/AssetRequest.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UIView.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/messages/MessagesFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Style = MessageBoxShowStyle;

// An empty component. Routines are started on a component, so the waiting test needs one to own
// its routine.
class RoutineHost : public Engine::Component {};

class MessageBoxTest : public MessagesTest {
protected:
    // The callback writes the box's name and its answer to the journal, as in "a ok" or "b no", so
    // one comparison checks who answered, what and in which order. A box put away without an
    // answer leaves no entry. The name is captured by value because the callback outlives this
    // call.
    std::shared_ptr<MessageBox> ShowRecorded(const std::string& name, Style style = Style::Default)
    {
        return MessageBox::Show("title " + name, "content " + name,
                                [this, name](bool ok) { journal.push_back(name + (ok ? " ok" : " no")); }, "确定", "取消",
                                style);
    }
    // The result of Find is used unchecked, so the path has to exist in the template.
    static bool Active(Engine::SceneObject* box, const char* path) { return box->Find(path)->activeSelf(); }
    // The template request of the box, as the asset system lists it.
    static std::shared_ptr<Assets::AssetRequest> TemplateRequest()
    {
        // The shared pointer keeps the request readable after the asset system has dropped it from
        // its map, which the disposal test relies on. Null means that no request is listed under
        // the path.
        const std::string path = FrameworkConstant::AssetPath::GetUI("MessageBox");
        const auto& requests = Assets::Assets::AssetRequests();
        const auto found = requests.find(path);
        return found == requests.end() ? nullptr : found->second;
    }
};

// Runs every style through the same pooled box, then shows it once more with the label and style
// arguments left out to read their defaults.
TEST_F(MessageBoxTest, TheStylesShowTheirPartsAndTheTextsAreSetWithoutMarkup)
{
    struct Case {
        Style style;
        bool title, content, ok, no;
    };
    const Case cases[] = {
        {Style::Default, true, true, true, true},
        {Style::Title_Ok, true, false, true, false},
        {Style::Content_Ok, false, true, true, false},
        {Style::Title_Content_Ok, true, true, true, false},
        {Style::Title_OkNo, true, false, true, true},
        {Style::Content_OkNo, false, true, true, true},
        {Style::ShowContent, false, true, false, false},
    };
    for (const Case& c : cases) {
        auto box = MessageBox::Show("Title <b>x</b>", "Content", nullptr, "确定", "取消", c.style);
        ASSERT_NE(box, nullptr);
        Engine::SceneObject* object = box->sceneObject();
        EXPECT_EQ(Active(object, "root/Title"), c.title) << static_cast<int>(c.style);
        EXPECT_EQ(Active(object, "root/Content"), c.content) << static_cast<int>(c.style);
        EXPECT_EQ(Active(object, "root/Buttons/Ok"), c.ok) << static_cast<int>(c.style);
        EXPECT_EQ(Active(object, "root/Buttons/No"), c.no) << static_cast<int>(c.style);
        // Closing hands the box back for the next pass. Without it each Show would need another
        // box, and the check below for a single shown box and an empty hidden list would fail.
        box->Close();
    }
    auto box = MessageBox::Show("Title <b>x</b>", "Content", nullptr);
    EXPECT_EQ(box->showType(), Style::Default);
    EXPECT_EQ(box->titleText()->text(), "Title <b>x</b>");
    EXPECT_EQ(box->contentText()->text(), "Content");
    EXPECT_EQ(box->okText()->text(), "确定");
    EXPECT_EQ(box->noText()->text(), "取消");
    for (Engine::Text* text : {box->titleText(), box->contentText(), box->okText(), box->noText()})
        EXPECT_FALSE(text->supportRichText());
    // One box made, reused by every show; parented under the UI pool group's box root.
    EXPECT_EQ(MessageBox::_showed.size(), 1u);
    EXPECT_TRUE(MessageBox::_hidden.empty());
    Engine::SceneObject* root = MessageBox::_poolRoot.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "MessageBoxRoot");
    EXPECT_EQ(root->Parent(), &UIManager::UIPoolGroup()->sceneObject());
    EXPECT_EQ(box->sceneObject()->Parent(), root);
}

// A mask counts as set only when all of its bits are in the target: Title_Ok holds the title but
// not the content, so Title_Content_Ok fails against it. Default does not hold ShowOk although it
// shows an Ok button, since the pair of buttons is not the single button's bit plus another.
TEST_F(MessageBoxTest, TheStyleBitsAreCheckedMaskByMask)
{
    struct Case {
        Style target, mask;
        bool set;
    };
    const Case cases[] = {
        {Style::Default, Style::ShowTitle, true},     {Style::Default, Style::ShowOk, false},
        {Style::Default, Style::Title_OkNo, true},    {Style::Title_Ok, Style::Title_Content_Ok, false},
        {Style::Content_OkNo, Style::ShowOkNo, true}, {Style::ShowOk, Style::Title_Ok, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox::CheckBit(c.target, c.mask), c.set) << static_cast<int>(c.target) << " " << static_cast<int>(c.mask);
}

// Follows one answer through its two stages. The click settles the callback, Escape and the lists
// at once, while MoveNext and the waiting routine go on until the view has finished hiding.
TEST_F(MessageBoxTest, AClickOnOkAnswersTrueOnceAndAWaitingRoutineEndsWhenTheHideHasEnded)
{
    auto box = ShowRecorded("a");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(UIManager::IsEscapeWork());
    Frames(3);  // the show animation
    bool resumed = false;
    auto* host = world().CreateObject("host")->AddComponent<RoutineHost>();
    (void)world().Routines().Start(*host, [](std::shared_ptr<MessageBox> waited, bool& flag) -> Engine::Routine {
        // The box and the flag come in as parameters, not captures: the lambda is a temporary that
        // is gone after this statement, while the coroutine frame keeps its own parameters across
        // the suspension.
        co_await waited->Wait();
        flag = true;
    }(box, resumed));
    ClickOn(*box->sceneObject()->Find("root/Buttons/Ok"));
    EXPECT_THAT(journal, ElementsAre("a ok"));
    // The callback is dropped as the answer is given, which is why the second click below adds
    // nothing to the journal.
    EXPECT_EQ(box->completed(), nullptr);
    EXPECT_TRUE(UIManager::IsEscapeWork());
    // The box is listed as hidden from the moment of the answer, not from the end of the
    // animation, so a new Show can pick it up while it is still on screen.
    EXPECT_THAT(MessageBox::_hidden, ElementsAre(box));
    EXPECT_TRUE(box->MoveNext());  // still visible while the view hides
    EXPECT_FALSE(resumed);
    // A second click during the hide finds no answer left to give.
    ClickOn(*box->sceneObject()->Find("root/Buttons/Ok"));
    ASSERT_TRUE(FramesUntil([&] { return resumed; }));
    EXPECT_FALSE(box->MoveNext());
    EXPECT_FALSE(box->sceneObject()->activeSelf());
    EXPECT_THAT(journal, ElementsAre("a ok"));
    // Still a single entry: neither the second click nor the end of the hide lists the box again.
    EXPECT_THAT(MessageBox::_hidden, ElementsAre(box));
}

// The window is opened first and set to react to Escape, so an Escape that slipped past the boxes
// would show up in the journal as the window's hook.
TEST_F(MessageBoxTest, EscapeAnswersNoOnEveryShownBoxAndNeverReachesAWindow)
{
    JournalWindow* window = MakeWindow("Pop", UIType::PopUp);
    window->escapeAnswer = true;
    ASSERT_EQ(UIManager::OpenUIWindow("Pop"), window);
    Frames(4);  // past the pause that follows an open
    ASSERT_TRUE(UIManager::IsEscapeWork());
    auto first = ShowRecorded("first");
    // The first box is still shown and cannot be reused, so a second one is made and the modal
    // count rises to 2.
    auto second = ShowRecorded("second");
    EXPECT_NE(first, second);
    EXPECT_EQ(UIManager::ModalCount(), 2);
    PressEscape();
    Frame();
    // One key press answers both boxes, in the order they were shown, and the window's hook is
    // absent.
    EXPECT_THAT(journal, ElementsAre("first no", "second no"));
    EXPECT_TRUE(UIManager::IsEscapeWork());
    EXPECT_EQ(UIManager::ModalCount(), 0);
    // The box's own handler is gone: the next Escape is the window manager's.
    PressEscape();
    Frame();
    EXPECT_THAT(journal, ElementsAre("first no", "second no", "hook OnEscapeActive Pop"));
}

// Escape depends on a count of shown boxes and not on a flag: it goes 2, 1, 0 here, and the window
// manager gets Escape back only at 0.
TEST_F(MessageBoxTest, ClosingOneOfTwoBoxesKeepsEscapeOffWhileTheOtherIsShown)
{
    auto first = ShowRecorded("first");
    auto second = ShowRecorded("second");
    ClickOn(*first->sceneObject()->Find("root/Buttons/No"));  // both overlap: the later draws on top
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_FALSE(UIManager::IsEscapeWork());
    EXPECT_EQ(UIManager::ModalCount(), 1);
    ASSERT_EQ(MessageBox::_showed.size(), 1u);
    // Which box took the click depends on the drawing order, so the test reads the one left from
    // the shown list.
    const std::shared_ptr<MessageBox> remaining = MessageBox::_showed.front();
    const std::shared_ptr<MessageBox> closed = remaining == first ? second : first;
    closed->Close();  // closed twice: lowers the count once, enters the hidden list once
    EXPECT_FALSE(UIManager::IsEscapeWork());
    EXPECT_EQ(MessageBox::_hidden.size(), 1u);
    remaining->Close();
    EXPECT_TRUE(UIManager::IsEscapeWork());
    EXPECT_EQ(UIManager::ModalCount(), 0);
    EXPECT_EQ(MessageBox::_hidden.size(), 2u);
}

// Covers a callback that shows the next question from inside the answer, where the box being
// answered is the one reused.
TEST_F(MessageBoxTest, AReusedBoxIsTheSameObjectWithTheNewCallbackOnly)
{
    auto box = ShowRecorded("a");
    std::shared_ptr<MessageBox> again;
    // The answer shows the next question: that box keeps its own callback.
    box->completed([&](bool ok) {
        journal.push_back(ok ? "a ok" : "a no");
        again = ShowRecorded("b");
    });
    box->OnClickNo();
    // Getting the same object back means the box was already in the hidden list when its callback
    // ran.
    EXPECT_EQ(again, box);
    // The old callback has to be cleared before it is called. Cleared afterwards, it would wipe
    // the one that "b" has just set, and the click on Ok below would answer nobody.
    EXPECT_NE(box->completed(), nullptr);
    EXPECT_EQ(box->titleText()->text(), "title b");
    EXPECT_TRUE(MessageBox::_hidden.empty());
    box->OnClickOk();
    EXPECT_THAT(journal, ElementsAre("a no", "b ok"));
}

// A hide that has been overtaken by a new Show must not run its end action, which would deactivate
// the box under the new question.
TEST_F(MessageBoxTest, AShowDuringTheLastHideIsNotEndedByThatHidesAction)
{
    auto box = ShowRecorded("a");
    Frames(3);
    box->OnClickOk();  // the root view starts hiding, its end would put the box away
    Frame();
    auto again = ShowRecorded("b");
    ASSERT_EQ(again, box);
    auto* view = box->sceneObject()->Find("root")->GetComponent<Engine::UIView>();
    Frames(3);
    // The new showing has turned the view round from its unfinished hide.
    EXPECT_EQ(view->state(), Engine::UIView::State::Shown);
    // Any later hide of the view (its owner's animation, say) must not end the new showing.
    view->Hide();
    Frames(3);
    view->Show();
    Frames(3);
    EXPECT_TRUE(box->sceneObject()->activeSelf());
    EXPECT_TRUE(box->MoveNext());
    EXPECT_THAT(MessageBox::_showed, ElementsAre(box));
}

// Goes from two shown boxes to none, then leaves one shown and one hidden, so that Dispose meets
// both kinds.
TEST_F(MessageBoxTest, CloseAllAnswersNobodyAndDisposeDestroysReleasesAndGivesEscapeBack)
{
    auto first = ShowRecorded("first");
    auto second = ShowRecorded("second");
    auto request = TemplateRequest();
    ASSERT_NE(request, nullptr);
    // One reference for each box made. They are held as long as the boxes exist, hidden or not.
    EXPECT_EQ(request->RequireCount(), 2u);
    MessageBox::CloseAll();
    EXPECT_TRUE(MessageBox::_showed.empty());
    EXPECT_EQ(MessageBox::_hidden.size(), 2u);
    EXPECT_TRUE(UIManager::IsEscapeWork());
    auto third = ShowRecorded("third");
    // A hidden box is taken again, so no third instance is made.
    EXPECT_EQ(third, first);
    EXPECT_FALSE(UIManager::IsEscapeWork());

    MessageBox::Dispose();
    EXPECT_TRUE(MessageBox::_showed.empty());
    EXPECT_TRUE(MessageBox::_hidden.empty());
    EXPECT_EQ(UIManager::ModalCount(), 0);
    EXPECT_TRUE(UIManager::IsEscapeWork());
    // The test still owns the C++ boxes after their scene objects are destroyed, so sceneObject
    // has to give null and MoveNext has to report the end without touching the view.
    EXPECT_EQ(first->sceneObject(), nullptr);
    EXPECT_EQ(second->sceneObject(), nullptr);
    EXPECT_FALSE(first->MoveNext());
    PressEscape();
    Assets::Assets::RemoveUnusedAssets();
    Frames(2);  // unsubscribed: no answer, and the gathering pass lets the template go
    // Nothing was answered in the whole test: not by CloseAll, by Dispose or by the Escape after
    // it.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(request->RequireCount(), 0u);
    EXPECT_TRUE(request->IsUnused());
    EXPECT_EQ(Assets::Assets::AssetRequests().count(FrameworkConstant::AssetPath::GetUI("MessageBox")), 0u);
    // Dispose empties the root but leaves it in place.
    EXPECT_EQ(MessageBox::_poolRoot.Get()->ChildCount(), 0);
}

// No template is served here, so the caller gets a null box and still hears an answer. Code
// waiting for the callback is not left hanging.
TEST_F(MessageBoxTest, AMissingTemplateIsLoggedAnsweredNoAndBuildsNothing)
{
    UseServedTemplates();
    bool answered = false;
    // Starts as true, so that the false below can only have come from the callback.
    bool answer = true;
    auto box = MessageBox::Show("t", "c", [&](bool ok) {
        answered = true;
        answer = ok;
    });
    EXPECT_EQ(box, nullptr);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(MessageBox::_showed.empty());
    EXPECT_TRUE(UIManager::IsEscapeWork());
    // The template is looked up before the root is made, so the failure leaves no empty root
    // behind.
    EXPECT_EQ(MessageBox::_poolRoot.Get(), nullptr);
    EXPECT_TRUE(log.Contains("MessageBox: no template " + FrameworkConstant::AssetPath::GetUI("MessageBox")));
}

TEST_F(MessageBoxTest, ATemplateWithoutButtonsIsRefusedAndItsInstanceGoes)
{
    UseServedTemplates();
    // Has root and Content but no Buttons, so it loads and can be instantiated, and is refused
    // only when the buttons are looked up.
    ServeTemplate(FrameworkConstant::AssetPath::GetUI("MessageBox"),
                  R"({"name": "MessageBox", "children": [{"name": "root", "children": [{"name": "Content"}]}]})");
    bool answered = false;
    EXPECT_EQ(MessageBox::Show("t", "c", [&](bool) { answered = true; }), nullptr);
    EXPECT_TRUE(answered);
    EXPECT_EQ(UIManager::ModalCount(), 0);
    // Unlike with a missing template, the root exists by now. Its having no children shows that
    // the refused instance was destroyed.
    ASSERT_NE(MessageBox::_poolRoot.Get(), nullptr);
    EXPECT_EQ(MessageBox::_poolRoot.Get()->ChildCount(), 0);
    EXPECT_TRUE(log.Contains("MessageBox: the template has no button root/Buttons/Ok or root/Buttons/No"));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
