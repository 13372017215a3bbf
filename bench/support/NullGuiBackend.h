// A GUI backend that draws nothing: it runs every window's content, keeps each text alive for
// the optimiser, and answers every item as untouched. A benchmark that needs one answer
// scripted overrides that item.
#pragma once

#include "platform/gui/IGuiBackend.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace QuillBench {

// Stateful items return the value they were passed, so a caller that stores the result back keeps
// its state and does the same work on the next pass.
class NullGuiBackend : public Engine::IGuiBackend {
public:
    void BeginPass() override {}
    void EndPass() override {}
    // The content runs inside this call, so its items reach the backend before Window returns. An
    // empty function is skipped, because calling one throws std::bad_function_call.
    Engine::Rect Window(int id, const Engine::Rect& rect, const std::function<void(int)>& content, std::string_view title,
                        const Engine::GUIStyle*) override
    {
        // Taking the pointer as used keeps the compiler from dropping the work that produced the
        // text.
        benchmark::DoNotOptimize(title.data());
        if (content) content(id);
        return rect;
    }
    void DragWindow(const Engine::Rect&) override {}
    void Label(std::string_view text, const Engine::GUIStyle*, const Engine::GUILayoutOptions&) override
    {
        benchmark::DoNotOptimize(text.data());
    }
    bool Button(std::string_view text, const Engine::Texture2D*, const Engine::GUIStyle*,
                const Engine::GUILayoutOptions&) override
    {
        benchmark::DoNotOptimize(text.data());
        // Code behind a press therefore does not run, and a benchmark measures the idle path.
        return false;
    }
    bool RepeatButton(std::string_view, const Engine::GUILayoutOptions&) override { return false; }
    bool Toggle(bool value, std::string_view text, const Engine::GUILayoutOptions&) override
    {
        benchmark::DoNotOptimize(text.data());
        // A fixed false would read as the user switching off a toggle that was on.
        return value;
    }
    // The result is a fresh string, so a text too long for the small-string buffer costs an
    // allocation here.
    std::string TextField(std::string_view text, int, const Engine::GUILayoutOptions&) override { return std::string(text); }
    // The index comes back unchecked against the entries, even when there are none.
    int Toolbar(int selected, std::span<const std::string>, const Engine::GUILayoutOptions&) override { return selected; }
    void FlexibleSpace() override {}
    void BeginVertical(const Engine::GUIStyle*) override {}
    void BeginHorizontal(const Engine::GUIStyle*) override {}
    void EndGroup() override {}
    Engine::Vector2 BeginScrollView(const Engine::Vector2& position, const Engine::GUILayoutOptions&) override { return position; }
    void EndScrollView() override {}
    void BoxAt(const Engine::Rect&, std::string_view) override {}
    bool ButtonAt(const Engine::Rect&, std::string_view) override { return false; }
    void LabelAt(const Engine::Rect&, std::string_view, const Engine::GUIStyle*) override {}
    Engine::Vector2 BeginScrollViewAt(const Engine::Rect&, const Engine::Vector2& position, const Engine::Rect&) override
    {
        return position;
    }
    void EndScrollViewAt() override {}
};

}  // namespace QuillBench
