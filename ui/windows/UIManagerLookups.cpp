// The window manager's lookups: windows and widgets by event key, the UI cameras and canvases,
// the event system switch and the screen's top offset.
#include "ui/windows/UIManager.h"

#include "kernel/log/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/EventSystem.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIWindowBase.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

namespace {

// Whether `key` is `prefix` whole or `prefix` followed by "_" and more: the key of a child
// item continues its parent's key so.
bool BeginsKey(std::string_view key, std::string_view prefix)
{
    if (!key.starts_with(prefix)) return false;
    return key.size() == prefix.size() || key[prefix.size()] == '_';
}

}  // namespace

// ---- Lookups by event key ----

UIWindowBase* UIManager::GetUIWindowByEventKey(std::string_view key)
{
    const auto at = key.rfind('@');
    const std::string_view name = at == std::string_view::npos ? key : key.substr(0, at);
    if (auto found = s_UIs.find(name); found != s_UIs.end())
        for (const auto& handle : found->second)
            if (UIWindowBase* window = handle.Get(); window != nullptr && window->UIEventKey() == key) return window;
    throw QuillborneFrameworkException("UIManager: GetUIWindowByEventKey error dont find UI name: ->" + std::string(key) +
                                       "<-  " + std::string(name));
}

// Splitting the key at every "_" would cut child names that hold one ("Btn_Buy"): each step
// takes the item whose whole key begins what is left, the longest when several do.
UIBase* UIManager::GetUIBaseByEventKey(std::string_view key)
{
    const std::string_view full = key.substr(0, key.find('.'));
    UIBase* current = nullptr;
    std::size_t matched = 0;
    for (const auto& [name, list] : s_UIs) {
        if (!full.starts_with(name)) continue;
        for (const auto& handle : list) {
            UIWindowBase* window = handle.Get();
            if (window == nullptr) continue;
            const std::string windowKey = window->UIEventKey();
            if (windowKey.size() > matched && BeginsKey(full, windowKey)) {
                current = window;
                matched = windowKey.size();
            }
        }
    }
    if (current == nullptr) {
        const std::string_view first = full.substr(0, full.find('_'));
        const auto at = first.rfind('@');
        throw QuillborneFrameworkException("UIManager: GetUIWindowByEventKey error dont find UI name: ->" +
                                           std::string(first) + "<-  " + std::string(first.substr(0, at)));
    }
    while (matched < full.size()) {
        UIBase* next = nullptr;
        std::size_t nextMatched = matched;
        for (UIBase* child : current->ChildList()) {
            const std::string childKey = child->UIEventKey();
            if (childKey.size() > nextMatched && BeginsKey(full, childKey)) {
                next = child;
                nextMatched = childKey.size();
            }
        }
        // None: the widget's own lookup throws with its text.
        if (next == nullptr) return current->GetItemByKey(full);
        current = next;
        matched = nextMatched;
    }
    return current;
}

// ---- Cameras and input ----

Engine::Camera* UIManager::GetCamera(std::string_view cameraKey)
{
    UI::UILayerManager* layers = UILayerManager();
    return layers == nullptr ? nullptr : layers->GetUICameraDataByKey(cameraKey).m_camera.Get();
}

Engine::Canvas* UIManager::GetCanvas(std::string_view cameraKey)
{
    UI::UILayerManager* layers = UILayerManager();
    return layers == nullptr ? nullptr : layers->GetUICameraDataByKey(cameraKey).m_canvas.Get();
}

std::vector<std::string> UIManager::GetCameraNames()
{
    std::vector<std::string> names;
    if (UI::UILayerManager* layers = UILayerManager())
        for (const UICameraData& data : layers->UICameraList) names.push_back(data.m_key);
    return names;
}

void UIManager::ChangeUICamera(UIWindowBase* window, std::string_view cameraKey)
{
    if (UI::UILayerManager* layers = UILayerManager()) layers->SetLayer(window, cameraKey);
}

void UIManager::ResetUICamera(UIWindowBase* window)
{
    if (UI::UILayerManager* layers = UILayerManager()) layers->SetLayer(window, window->cameraKey);
}

void UIManager::SetEventSystemEnable(bool enable)
{
    Engine::EventSystem* events = EventSystem();
    if (events == nullptr) {
        Log::Error(std::string("EventSystem.current is null !"));
        return;
    }
    events->SetEnabled(enable);
}

float UIManager::SafeScreenTopOffset()
{
    const float offset = static_cast<float>(Engine::Screen::height()) - Engine::Screen::safeArea().height;
    if (offset == 0) return 0;
    return std::max(0.0f, offset - 30);
}

}  // namespace Quillborne::Framework::UI
