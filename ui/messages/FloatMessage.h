// The toast: a short text that floats up and goes away by itself after its show time. One is
// shown at a time (a new toast closes the newest one at once), the same text again within
// 300 ms of the UTC clock is dropped, and hidden toasts are reused. Without a view on its
// root the toast floats up and fades through the platform's tweens; with one, the view
// shows and hides it. A routine may wait on a toast until it is hidden.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/Tweener.h"
#include "services/timers/ITimerManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class CanvasGroup;
class Text;
class UIView;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class FloatMessage : public std::enable_shared_from_this<FloatMessage> {
public:
    using Completed = std::function<void()>;

    static constexpr const char* TemplateName = "FloatMessage";
    static constexpr const char* PoolRootName = "FloatMessageRoot";
    // The same text again within this many milliseconds is dropped.
    static constexpr std::uint64_t RepeatMilliseconds = 300;
    static constexpr float FloatHeight = 200;
    static constexpr float FloatDelay = 1;
    static constexpr float FadeSeconds = 0.3f;

    static inline std::vector<std::shared_ptr<FloatMessage>> _showed;
    static inline std::vector<std::shared_ptr<FloatMessage>> _hidden;
    static inline Engine::ObjectHandle<Engine::SceneObject> _poolRoot;
    // The text and UTC time (milliseconds since 1970) of the last toast accepted.
    static inline std::string LastMsg;
    static inline std::uint64_t LastTimestamp = 0;

    FloatMessage() = default;
    FloatMessage(const FloatMessage&) = delete;
    FloatMessage& operator=(const FloatMessage&) = delete;
    ~FloatMessage();

    // Null when the text repeats within 300 ms (nothing shown, `completed` never called) or
    // the template cannot be loaded (logged).
    static std::shared_ptr<FloatMessage> Show(const std::string& content, float showTime = 2,
                                              Completed completed = nullptr);
    // Closes now; `forbid` also makes the content transparent at once. A toast already
    // closing is left to finish.
    void Close(bool forbid);
    static void CloseAll();
    static void Dispose();

    // ---- Routine form ----
    bool MoveNext() const { return _visible; }
    std::nullptr_t Current() const { return nullptr; }
    void Reset() {}
    Engine::WaitUntil Wait();

    Engine::SceneObject* sceneObject() const { return m_sceneObject.Get(); }
    const Completed& completed() const { return m_completed; }
    void completed(Completed value) { m_completed = std::move(value); }

    bool visible() const { return _visible; }
    bool closing() const { return m_closing; }
    float showTime() const { return _showTime; }
    Engine::Text* contentText() const { return _content.Get(); }
    Engine::CanvasGroup* contentGroup() const { return _contentTrans.Get(); }
    Engine::Canvas* canvas() const { return _canvas.Get(); }
    const Engine::Vector3& contentInitLocalPos() const { return _contentInitLocalPos; }

private:
    bool Build(Engine::SceneObject* instance);
    void Init(const std::string& content);
    void Hide();
    void MoveToHidden();
    void Destroy();

    Engine::ObjectHandle<Engine::Text> _content;
    Engine::ObjectHandle<Engine::CanvasGroup> _contentTrans;
    Engine::Vector3 _contentInitLocalPos;
    Engine::ObjectHandle<Engine::UIView> _rootView;
    bool _visible = true;
    float _showTime = 2;
    Engine::ObjectHandle<Engine::Canvas> _canvas;
    Timer::TimerId _timerId = 0;
    Engine::TweenHandle _tweener;
    Engine::ObjectHandle<Engine::SceneObject> m_sceneObject;
    Completed m_completed;

    Engine::TweenHandle m_fade;
    bool m_closing = false;
};

}  // namespace Quillborne::Framework::UI
