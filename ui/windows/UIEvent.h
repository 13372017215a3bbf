// The lifecycle events of a window that any code may observe through UISystemEvent.
#pragma once

#include <string_view>

namespace Quillborne::Framework::UI {

enum class UIEvent : int {
    OnOpen = 0,
    OnOpened = 1,
    OnClose = 2,
    OnClosed = 3,
    OnHide = 4,
    OnShow = 5,
    OnInit = 6,
    OnDestroy = 7,
    OnRefresh = 8,
    OnStartEnterAnim = 9,
    OnCompleteEnterAnim = 10,
    OnStartExitAnim = 11,
    OnCompleteExitAnim = 12,
};

// The event's own name ("OnOpen"), as log texts show it; the number for a value out of range.
constexpr std::string_view UIEventName(UIEvent event)
{
    switch (event) {
    case UIEvent::OnOpen: return "OnOpen";
    case UIEvent::OnOpened: return "OnOpened";
    case UIEvent::OnClose: return "OnClose";
    case UIEvent::OnClosed: return "OnClosed";
    case UIEvent::OnHide: return "OnHide";
    case UIEvent::OnShow: return "OnShow";
    case UIEvent::OnInit: return "OnInit";
    case UIEvent::OnDestroy: return "OnDestroy";
    case UIEvent::OnRefresh: return "OnRefresh";
    case UIEvent::OnStartEnterAnim: return "OnStartEnterAnim";
    case UIEvent::OnCompleteEnterAnim: return "OnCompleteEnterAnim";
    case UIEvent::OnStartExitAnim: return "OnStartExitAnim";
    case UIEvent::OnCompleteExitAnim: return "OnCompleteExitAnim";
    }
    return {};
}

}  // namespace Quillborne::Framework::UI
