/*
 * Pairs each added handler's token with its button handle, so RemoveAll can undo exactly what Add
 * did.
 */
#include "app/window/WindowClicks.h"

#include "platform/engine/ui/Widgets.h"

#include <utility>

namespace Quillborne::App {

// Covers an owner destroyed without a close: handlers that capture it would otherwise stay on the
// buttons.
WindowClicks::~WindowClicks() { RemoveAll(); }

void WindowClicks::Add(const Engine::ObjectHandle<Engine::Button>& button, std::function<void()> handler)
{
    Engine::Button* target = button.Get();
    if (target == nullptr || !handler) return;
    const Engine::Signal<>::Token token = target->onClick().Add(std::move(handler));
    m_added.push_back({button, token});
}

void WindowClicks::RemoveAll()
{
    for (const Added& added : m_added)
        if (Engine::Button* target = added.button.Get()) (void)target->onClick().Remove(added.token);
    m_added.clear();
}

}  // namespace Quillborne::App
