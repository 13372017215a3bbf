// The analytics module's window events, heard through UISystemEvent: every window's opening
// (OnOpened) and close completion (OnClosed), with the window's object name and UI name.
#pragma once

#include "services/analytics/IWindowEventSource.h"
#include "ui/windows/UICallBack.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Quillborne::Framework::UI {

// Main thread only. Registered with UISystemEvent while it has a subscriber, and never after
// it has gone.
class UISystemEventWindowSource final : public DataAnalyze::IWindowEventSource {
public:
    UISystemEventWindowSource() = default;
    ~UISystemEventWindowSource() override;
    UISystemEventWindowSource(const UISystemEventWindowSource&) = delete;
    UISystemEventWindowSource& operator=(const UISystemEventWindowSource&) = delete;

    [[nodiscard]] std::uint64_t SubscribeOpened(WindowHandler handler) override;
    [[nodiscard]] std::uint64_t SubscribeClosed(WindowHandler handler) override;
    void Unsubscribe(std::uint64_t token) override;

    bool IsRegistered() const { return m_registered; }

private:
    using Subscribers = std::vector<std::pair<std::uint64_t, WindowHandler>>;

    std::uint64_t Add(Subscribers& list, WindowHandler handler);
    void UpdateRegistration();
    void OnOpened(UIWindowBase* window, const UIParams& objs);
    void OnClosed(UIWindowBase* window, const UIParams& objs);
    static void Deliver(const Subscribers& list, UIWindowBase* window);

    Subscribers m_opened;
    Subscribers m_closed;
    std::uint64_t m_next = 0;
    bool m_registered = false;
};

}  // namespace Quillborne::Framework::UI
