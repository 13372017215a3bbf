/*
 * Puts a question on screen and routes OK, No and Escape into HandleEvent, which closes the box
 * and then answers. Show reuses the first hidden box or builds a new one: Build wires the buttons
 * once per instance, while Init sets texts and style, lists the box in _showed and holds Escape
 * for each showing. Close undoes the listing and the hold. Being in _showed is what marks a box as
 * still open to an answer.
 */
#include "ui/messages/MessageBox.h"

#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UIView.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/messages/MessageTemplate.h"
#include "ui/windows/UIManager.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

namespace {

using Handler = FrameUpdater::Event<UpdateEventArgs>::Handler;

// A missing child or component gives an empty handle; of all the parts, Build insists on the two
// buttons alone.
template <class T>
Engine::ObjectHandle<T> Part(Engine::SceneObject& root, std::string_view path)
{
    Engine::SceneObject* child = root.Find(path);
    return Engine::ObjectHandle<T>(child == nullptr ? nullptr : child->GetComponent<T>());
}

Engine::ObjectHandle<Engine::SceneObject> PartObject(Engine::SceneObject& root, std::string_view path)
{
    return Engine::ObjectHandle<Engine::SceneObject>(root.Find(path));
}

void Erase(std::vector<std::shared_ptr<MessageBox>>& list, const MessageBox* box)
{
    std::erase_if(list, [box](const std::shared_ptr<MessageBox>& entry) { return entry.get() == box; });
}

bool Contains(const std::vector<std::shared_ptr<MessageBox>>& list, const MessageBox* box)
{
    return std::any_of(list.begin(), list.end(), [box](const std::shared_ptr<MessageBox>& entry) { return entry.get() == box; });
}

}  // namespace

// The frame handler is made from the bare this pointer, so it has to be unsubscribed before the
// box is gone.
MessageBox::~MessageBox() { StopEscape(); }

std::shared_ptr<MessageBox> MessageBox::Show(const std::string& title, const std::string& content, Completed completed,
                                             const std::string& ok, const std::string& no, MessageBoxShowStyle showType)
{
    std::shared_ptr<MessageBox> box;
    if (_hidden.empty()) {
        Engine::SceneObject* instance = MessageTemplate::Instantiate("MessageBox", TemplateName, PoolRootName, _poolRoot);
        // Owned by a shared_ptr before Build runs, since Build takes weak_from_this for the button
        // handlers.
        box = std::make_shared<MessageBox>();
        if (instance == nullptr || !box->Build(instance)) {
            // No box can ask: the caller hears No rather than waiting for ever.
            if (completed) Engine::InvokeGuarded("MessageBox completed", [&] { completed(false); });
            return nullptr;
        }
        // Moved only after Build has succeeded, as the failure path above still has to call it.
        box->m_completed = std::move(completed);
        box->Init(title, content, ok, no, showType);
        return box;
    }
    box = _hidden.front();
    box->m_completed = std::move(completed);
    box->Init(title, content, ok, no, showType);
    if (Engine::SceneObject* object = box->sceneObject()) object->SetActive(true);
    Erase(_hidden, box.get());
    return box;
}

bool MessageBox::Build(Engine::SceneObject* instance)
{
    m_sceneObject = instance->Handle();
    _content = Part<Engine::Text>(*instance, "root/Content/Text");
    _textNo = Part<Engine::Text>(*instance, "root/Buttons/No/Text");
    _textOk = Part<Engine::Text>(*instance, "root/Buttons/Ok/Text");
    _title = Part<Engine::Text>(*instance, "root/Title/Text");
    _titlePart = PartObject(*instance, "root/Title");
    _contentPart = PartObject(*instance, "root/Content");
    _buttonNo = Part<Engine::Button>(*instance, "root/Buttons/No");
    _buttonOk = Part<Engine::Button>(*instance, "root/Buttons/Ok");
    _rootView = Part<Engine::UIView>(*instance, "root");
    _bgView = Part<Engine::UIView>(*instance, "BG");
    if (!_buttonOk || !_buttonNo) {
        // A box that cannot be answered would hold Escape for ever.
        Log::Error("MessageBox: the template has no button root/Buttons/Ok or root/Buttons/No");
        instance->GetWorld().DestroyImmediate(instance);
        m_sceneObject = {};
        return false;
    }
    // Texts come from callers and servers: their markup is shown as written.
    for (Engine::Text* text : {_content.Get(), _textNo.Get(), _textOk.Get(), _title.Get()})
        if (text != nullptr) text->SetSupportRichText(false);
    std::weak_ptr<MessageBox> self = weak_from_this();
    // Added here and not in Init: a reused box would otherwise gain another handler with each
    // showing. The weak pointer keeps the button from holding its box alive.
    m_okToken = _buttonOk->onClick().Add([self] {
        if (auto box = self.lock()) box->OnClickOk();
    });
    m_noToken = _buttonNo->onClick().Add([self] {
        if (auto box = self.lock()) box->OnClickNo();
    });
    return true;
}

void MessageBox::Init(const std::string& title, const std::string& content, const std::string& ok,
                      const std::string& no, MessageBoxShowStyle showType)
{
    if (Engine::Text* text = _title.Get()) text->SetText(title);
    if (Engine::Text* text = _content.Get()) text->SetText(content);
    if (Engine::Text* text = _textOk.Get()) text->SetText(ok);
    if (Engine::Text* text = _textNo.Get()) text->SetText(no);
    _showType = showType;
    ApplyStyle();
    // Listed before it is made visible, as HandleEvent ignores a box that is not in _showed.
    _showed.push_back(shared_from_this());
    StartEscape();
    _visible = true;
    if (Engine::SceneObject* object = sceneObject()) object->SetActive(true);
    if (Engine::UIView* view = _rootView.Get()) {
        // A hide of the last showing may still be running: its end must not hide this one.
        view->SetHideFinishedAction(nullptr);
        view->InstantHide();
        view->Show();
    }
    if (Engine::UIView* view = _bgView.Get()) {
        view->InstantHide();
        view->Show();
    }
}

// Default is 11 = 1 + 2 + 8: title, content and both buttons. Title_Ok is 5 = 1 + 4: title and OK,
// with content and No switched off. Each part is set either way on every showing, so nothing
// carries over from the style a reused box had before.
void MessageBox::ApplyStyle()
{
    using Style = MessageBoxShowStyle;
    if (Engine::SceneObject* part = _titlePart.Get()) part->SetActive(CheckEnable(Style::ShowTitle));
    if (Engine::SceneObject* part = _contentPart.Get()) part->SetActive(CheckEnable(Style::ShowContent));
    if (Engine::Button* button = _buttonOk.Get())
        button->sceneObject().SetActive(CheckEnable(Style::ShowOkNo) || CheckEnable(Style::ShowOk));
    if (Engine::Button* button = _buttonNo.Get()) button->sceneObject().SetActive(CheckEnable(Style::ShowOkNo));
}

// m_escapeHeld pairs each ModalOpened with one ModalClosed, however often StartEscape and
// StopEscape are called.
void MessageBox::StartEscape()
{
    if (m_escapeHeld) return;
    m_escapeHeld = true;
    UIManager::ModalOpened();
    FrameUpdater::Instance().OnFrameUpdate += Handler(this, &MessageBox::OnFrameUpdate);
}

void MessageBox::StopEscape()
{
    if (!m_escapeHeld) return;
    m_escapeHeld = false;
    // A handler built from the same object and method stands for the one added in StartEscape.
    FrameUpdater::Instance().OnFrameUpdate -= Handler(this, &MessageBox::OnFrameUpdate);
    UIManager::ModalClosed();
}

// Escape answers No even when the style shows no No button.
void MessageBox::OnFrameUpdate(const std::any&, UpdateEventArgs&)
{
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) HandleEvent(false);
}

void MessageBox::OnClickOk() { HandleEvent(true); }

void MessageBox::OnClickNo() { HandleEvent(false); }

void MessageBox::HandleEvent(bool isOk)
{
    // Kept alive through the callback, which may dispose every box.
    std::shared_ptr<MessageBox> keep = shared_from_this();
    if (!Contains(_showed, this)) return;  // already answered: one answer per showing
    // With a root view this only starts the hide, so the callback may run before the box has left
    // the screen and before a routine in Wait resumes.
    Close();
    // Taken out first: the callback may show this box again with a callback of its own.
    Completed answer = std::move(m_completed);
    m_completed = nullptr;
    if (answer) Engine::InvokeGuarded("MessageBox completed", [&] { answer(isOk); });
}

// Frees the box for reuse at once, though its view may still be hiding; Init allows for that by
// dropping the old hide action. No answer is given here, that is left to HandleEvent.
void MessageBox::Close()
{
    if (!Contains(_showed, this)) return;
    std::shared_ptr<MessageBox> keep = shared_from_this();
    Hide();
    _hidden.push_back(keep);
    Erase(_showed, this);
    StopEscape();
}

// With a root view, the object stays active and _visible stays true until the view reports the end
// of its hide, which is what Wait looks at. Without one, both change at once. The background's
// hide is started but not waited for.
void MessageBox::Hide()
{
    Engine::UIView* root = _rootView.Get();
    if (root != nullptr) {
        std::weak_ptr<MessageBox> self = weak_from_this();
        // Set before Hide is called, so that an end coming at once is not missed.
        root->SetHideFinishedAction([self] {
            auto box = self.lock();
            if (!box) return;
            if (Engine::SceneObject* object = box->sceneObject()) object->SetActive(false);
            box->_visible = false;
        });
    } else {
        if (Engine::SceneObject* object = sceneObject()) object->SetActive(false);
        _visible = false;
    }
    if (root != nullptr) root->Hide();
    if (Engine::UIView* bg = _bgView.Get()) bg->Hide();
}

void MessageBox::CloseAll()
{
    // A copy, because each Close removes its box from _showed.
    const auto shown = _showed;
    for (const auto& box : shown) box->Close();
}

void MessageBox::Dispose()
{
    // Moved out of the static list first, so the loop does not depend on a list that other calls
    // can change.
    const auto hidden = std::move(_hidden);
    _hidden.clear();
    for (const auto& box : hidden) box->Destroy();
    const auto shown = std::move(_showed);
    _showed.clear();
    for (const auto& box : shown) box->Destroy();
}

// Takes the box down for good and drops its callback uncalled. A routine in Wait is released by
// _visible turning false.
void MessageBox::Destroy()
{
    StopEscape();
    // The tokens are handed back while the handles still lead to the buttons; the resets below cut
    // that path.
    if (Engine::Button* button = _buttonOk.Get()) (void)button->onClick().Remove(m_okToken);
    if (Engine::Button* button = _buttonNo.Get()) (void)button->onClick().Remove(m_noToken);
    _content = {};
    _textNo = {};
    _textOk = {};
    _title = {};
    _buttonOk = {};
    _buttonNo = {};
    // A hide still running must not act on the box after this, and the view can be reached only
    // until its handle is reset.
    if (Engine::UIView* view = _rootView.Get()) view->SetHideFinishedAction(nullptr);
    _rootView = {};
    _bgView = {};
    _titlePart = {};
    _contentPart = {};
    _visible = false;
    m_completed = nullptr;
    if (Engine::SceneObject* object = sceneObject()) object->GetWorld().DestroyImmediate(object);
    m_sceneObject = {};
}

Engine::WaitUntil MessageBox::Wait()
{
    // The predicate owns the box, so it can still be asked after Dispose. If the box is shown
    // again before the routine looks, it waits for that showing too.
    std::shared_ptr<MessageBox> self = shared_from_this();
    return Engine::WaitUntil{[self] { return !self->MoveNext(); }};
}

}  // namespace Quillborne::Framework::UI
