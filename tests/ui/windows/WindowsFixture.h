// The window tests' world: the framework's modules with the pool and timer modules ready, a
// driver that steps them inside each frame as the application shell does, the UI root from
// the built-in resources, and small windows built in code.
#pragma once

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIViewWindowBase.h"
#include "ui/windows/UIWindowBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::UI::Testing {

// A window that writes its closing, refresh and Escape hooks into a journal shared by the test.
class JournalWindow : public UIWindowBase {
public:
    std::vector<std::string>* journal = nullptr;
    bool escapeCloses = false;
    bool escapeAnswer = false;

    void OnClose() override { Note("hook OnClose"); }
    void OnCompleteExitAnim() override { Note("hook OnCompleteExitAnim"); }
    void OnRefresh() override { Note("hook OnRefresh"); }
    bool Escape2CloseWindow() const override { return escapeCloses; }
    bool OnEscapeActive() override
    {
        Note("hook OnEscapeActive " + sceneObject().name());
        return escapeCloses ? UIWindowBase::OnEscapeActive() : escapeAnswer;
    }

private:
    void Note(const std::string& line)
    {
        if (journal != nullptr) journal->push_back(line);
    }
};

// The sample view window of the UI bundle; Escape closes it.
class SampleWindow : public UIViewWindowBase {
public:
    static inline std::vector<std::string>* journal = nullptr;

    void OnInit() override
    {
        UIViewWindowBase::OnInit();
        Note("hook OnInit");
    }
    void OnOpen() override
    {
        UIViewWindowBase::OnOpen();
        Note("hook OnOpen");
    }
    void OnClose() override { Note("hook OnClose"); }
    bool Escape2CloseWindow() const override { return true; }
    void OnCompleteEnterAnim() override { Note("hook OnCompleteEnterAnim"); }
    void OnCompleteExitAnim() override { Note("hook OnCompleteExitAnim"); }

private:
    static void Note(const std::string& line)
    {
        if (journal != nullptr) journal->push_back(line);
    }
};

class WindowsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of `dt` seconds on both clocks; the framework steps inside it.
    void Frame(float dt = 0.125f) { Step(dt); }
    void Frames(int n, float dt = 0.125f)
    {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // A window of the name under the UI root, initialised as creation does and hidden, not open.
    template <class T = JournalWindow>
    T* MakeWindow(const std::string& name, UIType type, std::string cameraKey = {})
    {
        Engine::SceneObject* object = world().CreateObject(name);
        T* window = object->AddComponent<T>();
        window->m_UIType = type;
        window->cameraKey = std::move(cameraKey);
        if constexpr (std::is_base_of_v<JournalWindow, T>) window->journal = &journal;
        object->SetParent(UIManager::UIManagerGo());
        window->windowStatus = UIWindowBase::WindowStatus::Create;
        window->InitWindow(UIManager::GetUIID(name));
        UIManager::AddHideUI(window);
        return window;
    }

    // Records every UI event of every window as "<event> <window name>".
    void RecordAllEvents();

    std::vector<std::string> journal;
    Quillborne::Testing::LogRecorder log{Log::LogFilter::logDebug};
};

}  // namespace Quillborne::Framework::UI::Testing
