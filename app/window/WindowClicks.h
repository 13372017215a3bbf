// The click handlers a shell window adds to its buttons when it opens and takes off again when
// it closes: each added handler is remembered with its button, so the close removes exactly
// those and a reopened window never runs a handler twice for one click.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/Signal.h"

#include <functional>
#include <vector>

namespace Engine {
class Button;
}

namespace Quillborne::App {

class WindowClicks {
public:
    WindowClicks() = default;
    WindowClicks(const WindowClicks&) = delete;
    WindowClicks& operator=(const WindowClicks&) = delete;
    ~WindowClicks();

    // Adds `handler` to the button's click; a missing button adds nothing.
    void Add(const Engine::ObjectHandle<Engine::Button>& button, std::function<void()> handler);
    // Removes every handler added since the last call (buttons already gone are skipped).
    void RemoveAll();
    std::size_t Count() const { return m_added.size(); }

private:
    struct Added {
        Engine::ObjectHandle<Engine::Button> button;
        Engine::Signal<>::Token token = 0;
    };
    std::vector<Added> m_added;
};

}  // namespace Quillborne::App
