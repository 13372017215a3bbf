/*
 * Turns the opened and closed events of UISystemEvent into calls that carry two strings, the
 * window's object name and its UI name. Both subscriber lists feed one registration: it is made
 * when the first subscriber arrives and withdrawn when the last one leaves. Each change to a list
 * must therefore be followed by UpdateRegistration.
 */
#include "ui/windows/UISystemEventWindowSource.h"

#include "ui/windows/UISystemEvent.h"
#include "ui/windows/UIWindowBase.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

// With both lists empty nothing is wanted any more, so UpdateRegistration takes out the handlers
// bound to this object before it goes away.
UISystemEventWindowSource::~UISystemEventWindowSource()
{
    m_opened.clear();
    m_closed.clear();
    UpdateRegistration();
}

std::uint64_t UISystemEventWindowSource::Add(Subscribers& list, WindowHandler handler)
{
    // The counter is raised before use, so the first token is 1 and 0 can stand for no
    // subscription. Both lists share it, which lets Unsubscribe search both without hitting a
    // stranger's entry.
    const std::uint64_t token = ++m_next;
    list.emplace_back(token, std::move(handler));
    UpdateRegistration();
    return token;
}

std::uint64_t UISystemEventWindowSource::SubscribeOpened(WindowHandler handler) { return Add(m_opened, std::move(handler)); }

std::uint64_t UISystemEventWindowSource::SubscribeClosed(WindowHandler handler) { return Add(m_closed, std::move(handler)); }

void UISystemEventWindowSource::Unsubscribe(std::uint64_t token)
{
    if (token == 0) return;
    const auto drop = [token](const auto& entry) { return entry.first == token; };
    std::erase_if(m_opened, drop);
    std::erase_if(m_closed, drop);
    UpdateRegistration();
}

void UISystemEventWindowSource::UpdateRegistration()
{
    const bool wanted = !m_opened.empty() || !m_closed.empty();
    // Only a change of state gets past here: a second subscriber finds both flags true, so the
    // handlers are not added twice.
    if (wanted == m_registered) return;
    // Removal goes by target and operation, so handlers built afresh here match the ones
    // registered earlier.
    const UICallBack::Handler opened(this, &UISystemEventWindowSource::OnOpened);
    const UICallBack::Handler closed(this, &UISystemEventWindowSource::OnClosed);
    if (wanted) {
        UISystemEvent::RegisterAllUIEvent(UIEvent::OnOpened, opened);
        UISystemEvent::RegisterAllUIEvent(UIEvent::OnClosed, closed);
    } else {
        // The registry may have been emptied already (a UI root torn down before us): only
        // an entry that is there is taken from.
        if (UISystemEvent::s_allUIEvents.contains(UIEvent::OnOpened))
            UISystemEvent::RemoveAllUIEvent(UIEvent::OnOpened, opened);
        if (UISystemEvent::s_allUIEvents.contains(UIEvent::OnClosed))
            UISystemEvent::RemoveAllUIEvent(UIEvent::OnClosed, closed);
    }
    m_registered = wanted;
}

void UISystemEventWindowSource::Deliver(const Subscribers& list, UIWindowBase* window)
{
    if (window == nullptr || list.empty()) return;
    // The names are copied before any handler runs, so they stay valid even if a handler destroys
    // the window.
    const std::string objectName = window->sceneObject().name();
    const std::string uiName = window->UIName();
    // Over a copy: a handler may unsubscribe while it runs.
    const Subscribers handlers = list;
    for (const auto& [token, handler] : handlers) handler(objectName, uiName);
}

void UISystemEventWindowSource::OnOpened(UIWindowBase* window, const UIParams&) { Deliver(m_opened, window); }

void UISystemEventWindowSource::OnClosed(UIWindowBase* window, const UIParams&) { Deliver(m_closed, window); }

}  // namespace Quillborne::Framework::UI
