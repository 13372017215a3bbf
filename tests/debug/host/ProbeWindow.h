// A console page for tests: counts every call it receives, and may throw while drawing.
#pragma once

#include "debug/host/IWindow.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::DebugConsole::Testing {

class ProbeWindow final : public IWindow {
public:
    // Every call in order, as "Awake", "Enter", "Draw"...; shared so that a test still reads
    // the journal of a page the tree destroyed.
    explicit ProbeWindow(std::vector<std::string>* journal = nullptr, std::string name = {})
        : m_journal(journal), m_name(std::move(name))
    {
    }
    ~ProbeWindow() override { Note("Gone"); }

    void OnWindowAwake(std::span<const std::any> args) override
    {
        ++awakes;
        awakeArgs = args.size();
        Note("Awake");
    }
    void OnWindowDestroy() override { Note("Destroy"); }
    void OnWindowEnter() override { Note("Enter"); }
    void OnWindowExit() override { Note("Exit"); }
    void OnWindowStay(float, float) override { Note("Stay"); }
    void OnWindowDraw() override
    {
        ++draws;
        Note("Draw");
        if (onDraw) onDraw();
    }

    int awakes = 0;
    std::size_t awakeArgs = 0;
    int draws = 0;
    std::function<void()> onDraw;

private:
    void Note(const char* what)
    {
        if (m_journal != nullptr) m_journal->push_back(m_name.empty() ? what : m_name + "." + what);
    }
    std::vector<std::string>* m_journal;
    std::string m_name;
};

}  // namespace Quillborne::DebugConsole::Testing
