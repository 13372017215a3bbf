// The modal question box: a title, a content text, an OK and a No button over everything
// else, answering its caller once with true (OK) or false (No, or the Escape key). It is no
// window of the window manager: it instantiates its own template and keeps its boxes in a
// shown and a hidden list, reusing hidden ones. While any box is shown the window manager's
// Escape walk stays off. A routine may wait on a box until it is hidden.
#pragma once

#include "kernel/event/KernelEventArgs.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Signal.h"
#include "ui/messages/MessageBoxShowStyle.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Text;
class UIView;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class MessageBox : public std::enable_shared_from_this<MessageBox> {
public:
    using Completed = std::function<void(bool)>;

    static constexpr const char* TemplateName = "MessageBox";
    static constexpr const char* PoolRootName = "MessageBoxRoot";

    static inline std::vector<std::shared_ptr<MessageBox>> _showed;
    static inline std::vector<std::shared_ptr<MessageBox>> _hidden;
    // Parents every box; made once, again when the object of an earlier world is gone.
    static inline Engine::ObjectHandle<Engine::SceneObject> _poolRoot;

    MessageBox() = default;
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;
    ~MessageBox();

    // Shows a box, reusing a hidden one. Null, logged, when the template cannot be loaded:
    // then `completed` is answered false at once, so a caller waiting on it goes on.
    static std::shared_ptr<MessageBox> Show(const std::string& title, const std::string& content, Completed completed,
                                            const std::string& ok = "确定", const std::string& no = "取消",
                                            MessageBoxShowStyle showType = MessageBoxShowStyle::Default);
    // Closes every shown box without answering.
    static void CloseAll();
    // Destroys every box; shown ones stop holding Escape first.
    static void Dispose();

    // Hides the box and returns it to the hidden list; a box already closed stays as it is.
    void Close();
    void OnClickOk();
    void OnClickNo();
    // Closes, then answers the callback once (it is cleared before it is called).
    void HandleEvent(bool isOk);

    // ---- Routine form ----
    // True while the box is visible (until its hide animation has ended).
    bool MoveNext() const { return _visible; }
    std::nullptr_t Current() const { return nullptr; }
    void Reset() {}
    // What a routine awaits to resume once the box is hidden.
    Engine::WaitUntil Wait();

    bool CheckEnable(MessageBoxShowStyle mask) const { return CheckBit(_showType, mask); }
    static bool CheckBit(MessageBoxShowStyle target, MessageBoxShowStyle mask) { return (target & mask) == static_cast<int>(mask); }

    // Null once the box is destroyed.
    Engine::SceneObject* sceneObject() const { return m_sceneObject.Get(); }
    const Completed& completed() const { return m_completed; }
    void completed(Completed value) { m_completed = std::move(value); }

    MessageBoxShowStyle showType() const { return _showType; }
    bool visible() const { return _visible; }
    Engine::Text* titleText() const { return _title.Get(); }
    Engine::Text* contentText() const { return _content.Get(); }
    Engine::Text* okText() const { return _textOk.Get(); }
    Engine::Text* noText() const { return _textNo.Get(); }
    Engine::Button* okButton() const { return _buttonOk.Get(); }
    Engine::Button* noButton() const { return _buttonNo.Get(); }

private:
    bool Build(Engine::SceneObject* instance);
    void Init(const std::string& title, const std::string& content, const std::string& ok, const std::string& no,
              MessageBoxShowStyle showType);
    void ApplyStyle();
    void Hide();
    void StartEscape();
    void StopEscape();
    void OnFrameUpdate(const std::any& sender, UpdateEventArgs& e);
    void Destroy();

    Engine::ObjectHandle<Engine::Text> _content;
    Engine::ObjectHandle<Engine::Text> _textNo;
    Engine::ObjectHandle<Engine::Text> _textOk;
    Engine::ObjectHandle<Engine::Text> _title;
    bool _visible = true;
    Engine::ObjectHandle<Engine::SceneObject> _titlePart;
    Engine::ObjectHandle<Engine::SceneObject> _contentPart;
    Engine::ObjectHandle<Engine::Button> _buttonNo;
    Engine::ObjectHandle<Engine::Button> _buttonOk;
    Engine::ObjectHandle<Engine::UIView> _rootView;
    Engine::ObjectHandle<Engine::UIView> _bgView;
    MessageBoxShowStyle _showType = MessageBoxShowStyle::Default;
    Engine::ObjectHandle<Engine::SceneObject> m_sceneObject;
    Completed m_completed;

    Engine::Signal<>::Token m_okToken = 0;
    Engine::Signal<>::Token m_noToken = 0;
    // Counted once with the window manager and subscribed to the frame update while shown.
    bool m_escapeHeld = false;
};

}  // namespace Quillborne::Framework::UI
