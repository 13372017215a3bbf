/*
 * Takes each toast round a loop. Show drops quick repeats, closes the newest toast, then reuses
 * one from _hidden or builds one; Init puts it in _showed and starts its motion and timer. The
 * timer or a later Show calls Close, which starts Hide, and once the hide has ended MoveToHidden
 * hands the toast back for reuse. The static lists keep toasts alive between calls, while timers
 * and hide actions hold weak pointers.
 */
#include "ui/messages/FloatMessage.h"

#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UIView.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/messages/MessageTemplate.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

namespace {

// An empty path means the root object itself. A missing child or component gives an empty handle,
// which callers test before use.
template <class T>
Engine::ObjectHandle<T> Part(Engine::SceneObject& root, std::string_view path)
{
    Engine::SceneObject* child = path.empty() ? &root : root.Find(path);
    return Engine::ObjectHandle<T>(child == nullptr ? nullptr : child->GetComponent<T>());
}

bool Contains(const std::vector<std::shared_ptr<FloatMessage>>& list, const FloatMessage* toast)
{
    return std::any_of(list.begin(), list.end(), [toast](const auto& entry) { return entry.get() == toast; });
}

}  // namespace

FloatMessage::~FloatMessage()
{
    _tweener.Kill();
    m_fade.Kill();
}

std::shared_ptr<FloatMessage> FloatMessage::Show(const std::string& content, float showTime, Completed completed)
{
    // Clamped at 0 so that a negative clock value cannot turn into a huge unsigned one.
    const auto now = static_cast<std::uint64_t>(std::max<std::int64_t>(0, Engine::Clock::UtcNowMilliseconds()));
    // A text shown at 1000 is dropped at 1299 and shown again at 1300. A dropped repeat does not
    // renew the timestamp, and a clock set back lets the text through.
    if (content == LastMsg && now >= LastTimestamp && now - LastTimestamp < RepeatMilliseconds) return nullptr;
    LastMsg = content;
    LastTimestamp = now;
    if (!_showed.empty()) {
        // A copy of the pointer, since Close may take the entry out of _showed before it returns.
        const std::shared_ptr<FloatMessage> newest = _showed.back();
        newest->Close(true);
    }
    std::shared_ptr<FloatMessage> toast;
    if (_hidden.empty()) {
        Engine::SceneObject* instance = MessageTemplate::Instantiate("FloatMessage", TemplateName, PoolRootName, _poolRoot);
        if (instance == nullptr) return nullptr;
        toast = std::make_shared<FloatMessage>();
        if (!toast->Build(instance)) return nullptr;
        toast->_showTime = showTime;
        toast->m_completed = std::move(completed);
        toast->Init(content);
        return toast;
    }
    toast = _hidden.front();
    toast->_showTime = showTime;
    toast->m_completed = std::move(completed);
    toast->Init(content);
    if (Engine::SceneObject* object = toast->sceneObject()) object->SetActive(true);
    std::erase(_hidden, toast);
    return toast;
}

bool FloatMessage::Build(Engine::SceneObject* instance)
{
    m_sceneObject = instance->Handle();
    _content = Part<Engine::Text>(*instance, "root/Content/Text");
    _contentTrans = Part<Engine::CanvasGroup>(*instance, "root/Content");
    _rootView = Part<Engine::UIView>(*instance, "root");
    _canvas = Part<Engine::Canvas>(*instance, "");
    if (!_contentTrans) {
        // Without it the toast could neither float nor fade, and would never be hidden.
        Log::Error("FloatMessage: the template has no canvas group on root/Content");
        instance->GetWorld().DestroyImmediate(instance);
        m_sceneObject = {};
        return false;
    }
    // Taken once, before the first float. Init goes back to it, or a reused toast would start
    // where its last showing stopped.
    _contentInitLocalPos = _contentTrans->sceneObject().transform().localPosition();
    if (Engine::Text* text = _content.Get()) text->SetSupportRichText(false);
    return true;
}

void FloatMessage::Init(const std::string& content)
{
    // Counted before this toast joins the list: while one toast of order 1 is still fading, the
    // next gets 2 and lies above it.
    if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetSortingOrder(static_cast<int>(_showed.size()) + 1);
    if (Engine::Text* text = _content.Get()) text->SetText(content);
    _showed.push_back(shared_from_this());
    _visible = true;
    m_closing = false;
    m_fade.Kill();
    Engine::CanvasGroup* group = _contentTrans.Get();
    if (group != nullptr) {
        group->sceneObject().transform().SetLocalPosition(_contentInitLocalPos);
        group->SetAlpha(1);
    }
    if (Engine::SceneObject* object = sceneObject()) object->SetActive(true);
    if (Engine::UIView* view = _rootView.Get()) {
        view->SetHideFinishedAction(nullptr);  // a hide of the last showing must not end this one
        view->InstantHide();
        view->Show();
    } else if (Engine::Tweener* tweens = Engine::Tweener::Current(); tweens != nullptr && group != nullptr) {
        // The delay comes before the duration: with a show time of 2 the rise spans seconds 1 to
        // 3, and a Close before its end kills it partway.
        Engine::TweenOptions options;
        options.delay = FloatDelay;
        _tweener = tweens->LocalMoveY(group->sceneObject().transform(), _contentInitLocalPos.y + FloatHeight,
                                      _showTime, options);
    }
    if (Timer::ITimerManager* timers = FrameworkBoot::Timer()) {
        // Weak, so a pending timer does not keep a destroyed toast alive.
        std::weak_ptr<FloatMessage> self = weak_from_this();
        _timerId = timers->Post2Scale(
            [self](int) {
                if (auto toast = self.lock()) toast->Close(false);
            },
            _showTime);
    } else {
        // Such a toast stays until the next Show, CloseAll or Dispose.
        Log::Error(std::string("FloatMessage: no timer module to close the toast"));
    }
}

// Ends a showing once: m_closing covers a hide still running, the list check one that has already
// ended.
void FloatMessage::Close(bool forbid)
{
    if (m_closing || !Contains(_showed, this)) return;
    std::shared_ptr<FloatMessage> keep = shared_from_this();
    m_closing = true;
    if (forbid)
        if (Engine::CanvasGroup* group = _contentTrans.Get()) group->SetAlpha(0);
    // With neither view nor tweens the hide finishes inside this call, so the code below must not
    // count on the toast still being in _showed.
    Hide();
    _tweener.Kill();
    if (_timerId != 0)
        if (Timer::ITimerManager* timers = FrameworkBoot::Timer()) (void)timers->Cancel(_timerId);
    _timerId = 0;
    // Taken out before the call, because the callback may call Show, which can reuse this very
    // toast and store a new callback in it.
    Completed done = std::move(m_completed);
    m_completed = nullptr;
    if (done) Engine::InvokeGuarded("FloatMessage completed", done);
}

// Ends in the same step by three ways: the view's hide action, the fade's completion, or directly
// when neither is available. Until then the toast stays in _showed, so it cannot be reused halfway
// through its hide.
void FloatMessage::Hide()
{
    std::weak_ptr<FloatMessage> self = weak_from_this();
    auto hidden = [self] {
        auto toast = self.lock();
        if (!toast) return;
        if (Engine::SceneObject* object = toast->sceneObject()) object->SetActive(false);
        toast->_visible = false;
        if (Engine::CanvasGroup* group = toast->_contentTrans.Get()) group->SetAlpha(1);
        toast->MoveToHidden();
    };
    if (Engine::UIView* view = _rootView.Get()) {
        view->SetHideFinishedAction(hidden);
        view->Hide();
        return;
    }
    Engine::Tweener* tweens = Engine::Tweener::Current();
    Engine::CanvasGroup* group = _contentTrans.Get();
    if (tweens == nullptr || group == nullptr) {
        hidden();
        return;
    }
    Engine::TweenOptions options;
    options.onComplete = hidden;
    m_fade = tweens->Fade(*group, 0, FadeSeconds, options);
}

// The duplicate check keeps one toast from being handed out twice; keep holds it while it is in
// neither list.
void FloatMessage::MoveToHidden()
{
    m_closing = false;
    if (Contains(_hidden, this)) return;
    std::shared_ptr<FloatMessage> keep = shared_from_this();
    std::erase(_showed, keep);
    _hidden.push_back(keep);
}

void FloatMessage::CloseAll()
{
    // A copy, because Close may shrink _showed at once and a callback may add toasts to it.
    const auto shown = _showed;
    for (const auto& toast : shown) toast->Close(false);
}

void FloatMessage::Dispose()
{
    const auto hidden = std::move(_hidden);
    _hidden.clear();
    for (const auto& toast : hidden) toast->Destroy();
    const auto shown = std::move(_showed);
    _showed.clear();
    for (const auto& toast : shown) toast->Destroy();
}

// Drops the toast for good without calling its callback. The hide action is cleared so that a hide
// still running cannot put the toast back in _hidden, and _visible turns false to release a
// waiting routine.
void FloatMessage::Destroy()
{
    _tweener.Kill();
    m_fade.Kill();
    if (_timerId != 0)
        if (Timer::ITimerManager* timers = FrameworkBoot::Timer()) (void)timers->Cancel(_timerId);
    _timerId = 0;
    if (Engine::UIView* view = _rootView.Get()) view->SetHideFinishedAction(nullptr);
    _content = {};
    _contentTrans = {};
    _rootView = {};
    _canvas = {};
    _visible = false;
    m_closing = false;
    m_completed = nullptr;
    if (Engine::SceneObject* object = sceneObject()) object->GetWorld().DestroyImmediate(object);
    m_sceneObject = {};
}

Engine::WaitUntil FloatMessage::Wait()
{
    // The predicate owns the toast, so it can still read _visible after Dispose has emptied the
    // lists.
    std::shared_ptr<FloatMessage> self = shared_from_this();
    return Engine::WaitUntil{[self] { return !self->MoveNext(); }};
}

}  // namespace Quillborne::Framework::UI
