// The step machine's tests' world: the guide tests' world (the guide windows from the UI bundle)
// with the guide table read from rows the test gives (through the real table loader), a save
// file under the test's data root, windows with named children built in code, and a guide
// with a few registered methods.
#pragma once

#include "kernel/event/EventArgs.h"
#include "tests/ui/guide/GuideFixture.h"
#include "ui/guide/GuideSystemBase.h"
#include "ui/guide/GuideWindowBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::UI::Testing {

// An event a row may send with values, and wait for.
class ShopOpenedEventArgs : public AppEventArgsOf<ShopOpenedEventArgs> {
public:
    void Fill(int count, std::string name)
    {
        Count = count;
        Name = std::move(name);
    }
    void Clear() override
    {
        Count = 0;
        Name.clear();
    }
    int Count = 0;
    std::string Name;
};

// An event without values.
class CoinsCollectedEventArgs : public AppEventArgsOf<CoinsCollectedEventArgs> {
public:
    void Clear() override {}
};

// The guide of the tests: conditions and step functions by the names rows give.
class TestGuide : public GuideSystemBase {
public:
    TestGuide()
    {
        RegisterGuideMethod("IsReady", &TestGuide::IsReady);
        RegisterGuideMethod("IsAllowed", &TestGuide::IsAllowed);
        RegisterGuideMethod("OnStepStart", &TestGuide::OnStepStart);
        RegisterGuideMethod("OnStepEnd", &TestGuide::OnStepEnd);
    }

    bool ready = false;
    bool allowed = true;
    std::vector<std::string> journal;

    bool IsReady()
    {
        journal.push_back("IsReady");
        return ready;
    }
    bool IsAllowed() { return allowed; }
    bool OnStepStart()
    {
        journal.push_back("start " + std::to_string(CurrentGuideKey()));
        return true;
    }
    bool OnStepEnd()
    {
        journal.push_back("end " + std::to_string(CurrentGuideKey()));
        return true;
    }
};

class GuideStepTest : public GuideTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The guide table of these rows, one JSON object a line, read by the table loader.
    void UseRows(const std::string& rows);

    // An open window of the name whose object list names its children (created, then opened).
    template <class T = JournalWindow>
    T* OpenWindow(const std::string& name, const std::vector<std::string>& children)
    {
        T* window = MakeWindowWithChildren<T>(name, children);
        EXPECT_EQ(UIManager::OpenUIWindow(name), window);
        return window;
    }
    // The same, hidden and not opened.
    template <class T = JournalWindow>
    T* MakeWindowWithChildren(const std::string& name, const std::vector<std::string>& children)
    {
        Engine::SceneObject* object = world().CreateObject(name);
        std::vector<Engine::SceneObject*> listed;
        for (const std::string& child : children) {
            Engine::SceneObject* made = world().CreateObject(child);
            made->SetParent(object);
            listed.push_back(made);
        }
        T* window = object->AddComponent<T>();
        window->m_UIType = UIType::Normal;
        if constexpr (std::is_base_of_v<JournalWindow, T>) window->journal = &journal;
        window->SetObjectList(listed);
        object->SetParent(UIManager::UIManagerGo());
        window->windowStatus = UIWindowBase::WindowStatus::Create;
        window->InitWindow(UIManager::GetUIID(name));
        UIManager::AddHideUI(window);
        return window;
    }

    // A click on a child of a widget, delivered as the button would.
    static void Click(UIBase& widget, const std::string& child);
    // A long press (or another kind) on a child, as the long-press acceptor delivers it.
    static void Press(UIBase& widget, const std::string& child, InputUIEventType type);

    // The highlighted children of a window, by name.
    static std::vector<std::string> Highlighted(UIBase& widget);

    // The save file as it is on disk, read afresh.
    static int SavedInt(const std::string& key, int fallback);
    static bool SavedBool(const std::string& key, bool fallback);

    // A new guide over the save file on disk, as after a restart of the application.
    void RestartGuide();

    std::unique_ptr<TestGuide> guide;
};

}  // namespace Quillborne::Framework::UI::Testing
