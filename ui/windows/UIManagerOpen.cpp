// The window manager's roads of a window: its template loaded into a pool of the UI pool
// group, windows created from the pool, opened, closed, shown and hidden in place, destroyed,
// and a name destroyed entirely with its template.
#include "ui/windows/UIManager.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "services/pool/UIPoolStrategy.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/UISystemEvent.h"
#include "ui/windows/UIWindowBase.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace Quillborne::Framework::UI {

using Assets::AssetRequest;

namespace {

using WindowList = UIManager::WindowList;

// The name as a log line can hold it: control characters written as \xNN.
std::string Printable(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        // Plain char may be signed, so a byte such as 0xe9 could turn negative and pass the test
        // below 0x20. Cast first, the bytes from 0x80 up, which UTF-8 names use, are copied
        // unchanged, while a newline comes out as \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // An escape takes four characters and its terminator, so eight bytes hold it with room
            // to spare.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// The gate at the head of creating and opening: a refused name is logged with the operation that
// met it, and the caller gives up with null.
bool CheckName(std::string_view name, const char* operation)
{
    if (UIManager::IsValidUIName(name)) return true;
    Log::Error(std::string("UIManager: ") + operation + " refuses the window name ->" + Printable(name) + "<-");
    return false;
}

// The live windows of the name's list, as they are now.
std::vector<UIWindowBase*> LiveCopy(const std::map<std::string, WindowList, std::less<>>& lists, std::string_view name)
{
    std::vector<UIWindowBase*> windows;
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto found = lists.find(name);
    if (found == lists.end()) return windows;
    for (const auto& handle : found->second)
        if (UIWindowBase* window = handle.Get()) windows.push_back(window);
    return windows;
}

// A snapshot over all names, for callers that change the lists or run window code while they
// iterate: looping over the map itself would break as soon as a window left its list. Handles
// whose window is gone are skipped.
std::vector<UIWindowBase*> AllLive(const std::map<std::string, WindowList, std::less<>>& lists)
{
    std::vector<UIWindowBase*> windows;
    for (const auto& [name, list] : lists)
        for (const auto& handle : list)
            if (UIWindowBase* window = handle.Get()) windows.push_back(window);
    return windows;
}

// A load counts only when it reports no error and really holds a scene object template; an asset
// of another type is a failure too.
bool Loaded(const AssetRequest& request)
{
    return request.error.empty() && request.GetAsset<Engine::SceneObjectTemplate>() != nullptr;
}

}  // namespace

// The name goes into the asset path its template is loaded from, so nothing that could lead to
// another folder may pass: "Shop.Main" is valid, while "Shop/Main", "Shop..Main" and the empty
// name are not.
bool UIManager::IsValidUIName(std::string_view name)
{
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

// ---- Creating ----

void UIManager::RegisterUITemplate(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset)
{
    Engine::PoolGroup* group = UIPoolGroup();
    if (group == nullptr) throw QuillborneFrameworkException("UIManager: there is no UI pool group");
    Engine::TemplatePoolOptions options;
    // Pools, lists and events are all looked up by window name, and the destroy code reads that
    // name back from sceneObject().name(), so an instance has to carry its template's name.
    options.keepTemplateName = true;
    options.strategy = &ObjectPool::UIPoolStrategy::Instance();
    try {
        if (group->CreatePool(std::move(templateAsset), options) == nullptr)
            throw QuillborneFrameworkException("UIManager: the template cannot be pooled");
    } catch (const std::invalid_argument& e) {
        // Pool errors reach the callers as the framework's own exception, with their text kept.
        throw QuillborneFrameworkException(e.what());
    }
}

// Makes one more window from a pool that must exist already and leaves it closed in the hidden
// list; opening is OpenSequence's work. Null means that the name may not be created again, has no
// pool, or gave no usable window.
UIWindowBase* UIManager::CreateUIWindowFromPool(const std::string& name)
{
    if (!CheckCanCreateAgain(name)) return nullptr;
    Init();
    Engine::PoolGroup* group = UIPoolGroup();
    if (group == nullptr || !group->HasPool(name)) {
        Log::Error("UIManager: CreateUIWindowFromPool no template pool ->" + name + "<-");
        return nullptr;
    }
    Engine::SceneObject* instance = group->Spawn(name);
    if (instance == nullptr) return nullptr;
    if (Engine::SceneObject* root = s_UIManagerGo.Get()) instance->SetParent(root);
    instance->SetActive(true);
    auto* window = instance->GetComponent<UIWindowBase>();
    if (window == nullptr) {
        // The object goes back to the pool at once; left out, it would still count as spawned, and
        // OnClosedToDestroy would keep the template because of it.
        Log::Error("UIManager: CreateUIWindowFromPool ->" + name + "<- has no UIWindowBase");
        (void)group->Despawn(*instance);
        return nullptr;
    }
    UISystemEvent::Dispatch(window, UIEvent::OnInit, {});
    window->windowStatus = UIWindowBase::WindowStatus::Create;
    // A window whose initialisation throws is logged and kept: it still enters the hidden list
    // below and can be opened.
    try {
        window->InitWindow(GetUIID(name));
    } catch (const std::exception& e) {
        Log::Error(name + "OnInit Exception: " + e.what());
    }
    AddHideUI(window);
    if (UI::UILayerManager* layers = s_UILayerManager.Get()) layers->SetLayer(window);
    return window;
}

// The first flag chooses between the two path builders, GetUI and GetUIFromResources, the second
// between LoadAssetAsync and LoadAsset.
std::shared_ptr<AssetRequest> UIManager::CreateUIWindow(const std::string& name) { return CreateUIWindow(name, true, true); }
std::shared_ptr<AssetRequest> UIManager::CreateUIWindowSync(const std::string& name) { return CreateUIWindow(name, true, false); }
std::shared_ptr<AssetRequest> UIManager::CreateUIWindowFromResources(const std::string& name)
{
    return CreateUIWindow(name, false, true);
}
std::shared_ptr<AssetRequest> UIManager::CreateUIWindowFromResourcesSync(const std::string& name)
{
    return CreateUIWindow(name, false, false);
}

std::shared_ptr<AssetRequest> UIManager::CreateUIWindow(const std::string& name, bool isFromAseetBundle, bool isAsync)
{
    // A plain create adds one more window each time, even when the name has a hidden one.
    return CreateUIWindow(name, isFromAseetBundle, isAsync, false);
}

// `forOpen`: the load is an open's, which needs one hidden window when it ends, not one more.
std::shared_ptr<AssetRequest> UIManager::CreateUIWindow(const std::string& name, bool isFromAseetBundle, bool isAsync,
                                                        bool forOpen)
{
    if (!CheckName(name, "CreateUIWindow")) return nullptr;
    Init();
    Engine::PoolGroup* group = UIPoolGroup();
    // With a pool in place no load is needed: the window is made before this returns, and the
    // result is null because there is no request to wait for. Null also stands for a refusal, so
    // OpenUIWindow looks in the hidden list to tell the two apart.
    if (group != nullptr && group->HasPool(name)) {
        (void)CreateUIWindowFromPool(name);
        return nullptr;
    }
    if (!Assets::Assets::HasCurrent()) {
        Log::Error("UIManager: CreateUIWindow ->" + name + "<- has no asset manager to load its template");
        return nullptr;
    }
    const std::string path = isFromAseetBundle ? FrameworkConstant::AssetPath::GetUI(name)
                                               : FrameworkConstant::AssetPath::GetUIFromResources(name);
    std::shared_ptr<AssetRequest> request =
        isAsync ? Assets::Assets::LoadAssetAsync(path, Engine::AssetType::SceneObjectTemplate)
                : Assets::Assets::LoadAsset(path, Engine::AssetType::SceneObjectTemplate);
    // The create continuation: the template becomes the name's pool unless one was made since
    // (a create and an open of the name before the load ended load it twice), and the name
    // keeps one reference of its template, whoever loaded it.
    request->completed += [name, forOpen](AssetRequest& done) {
        auto templateAsset = done.GetAsset<Engine::SceneObjectTemplate>();
        Engine::PoolGroup* pools = UIPoolGroup();
        std::string problem;
        if (!done.error.empty())
            problem = "did not load: " + done.error;
        else if (templateAsset == nullptr)
            problem = "is no scene object template";
        else if (templateAsset->name() != name)
            problem = "is named ->" + templateAsset->name() + "<-";
        else if (pools == nullptr)
            problem = "has no UI pool group to go in";
        if (!problem.empty()) {
            // Without this the name would stay marked as being created, and OpenUIWindow would
            // turn down each later open of it.
            std::erase(m_windowIsCreating, name);
            done.Release();
            Log::Error("UIManager: the template of ->" + name + "<- " + problem);
            return;
        }
        if (!pools->HasPool(name)) RegisterUITemplate(templateAsset);
        // With two loads of one name in flight, the first to end stores its request here and the
        // second releases its own, so the single Release in DropTemplate is enough. The stored
        // pointer also keeps the request alive until then.
        if (m_assetsDict.contains(name)) {
            done.Release();
        } else {
            m_assetsDict.emplace(name, done.shared_from_this());
        }
        // When a create of the same name ended first, its window is waiting in the hidden list.
        // The open takes that one, so one create and one open give one window, not two.
        if (forOpen && GetHideUI(name) != nullptr) return;
        (void)CreateUIWindowFromPool(name);
    };
    return request;
}

// ---- Opening ----

UIWindowBase* UIManager::OpenUIWindow(const std::string& name, const UICallBack& callback, const UIParams& objs)
{
    return OpenUIWindow(true, true, name, callback, objs);
}

UIWindowBase* UIManager::OpenUIWindowSync(const std::string& name, const UICallBack& callback, const UIParams& objs)
{
    return OpenUIWindow(true, false, name, callback, objs);
}

UIWindowBase* UIManager::OpenUIWindowFromResourcesAsync(const std::string& name, const UICallBack& callback,
                                                        const UIParams& objs)
{
    return OpenUIWindow(false, true, name, callback, objs);
}

UIWindowBase* UIManager::OpenUIWindowFromResourcesSync(const std::string& name, const UICallBack& callback,
                                                       const UIParams& objs)
{
    return OpenUIWindow(false, false, name, callback, objs);
}

// Returns the window only when it can be opened on the spot, from the hidden list or from an
// existing pool. Once a load request is involved the result is null, for the synchronous kinds
// too, and the window reaches the caller through the callback.
UIWindowBase* UIManager::OpenUIWindow(bool isFromAssetBundle, bool isAsync, const std::string& name,
                                      const UICallBack& callback, const UIParams& objs)
{
    // While an open of the name is loading, another open of it is dropped, together with its
    // callback and parameters.
    if (GeIsCreating(name)) return nullptr;
    if (!CheckName(name, "OpenUIWindow")) return nullptr;
    Init();
    UIWindowBase* window = GetHideUI(name);
    if (window == nullptr) {
        if (!CheckCanOpenAgain(name)) return nullptr;
        // The mark is set before the load starts, so that whichever continuation ends it, the
        // failed one or the open one, finds it there to remove.
        m_windowIsCreating.push_back(name);
        std::shared_ptr<AssetRequest> request = CreateUIWindow(name, isFromAssetBundle, isAsync, true);
        if (request) {
            // The open continuation, after the create continuation. A failed load has cleared
            // the mark and let its request go already.
            request->completed += [name, callback, objs](AssetRequest& done) {
                std::erase(m_windowIsCreating, name);
                if (!Loaded(done)) return;
                // Creation may have been declined after a good load; then there is no hidden
                // window, nothing opens and the callback is not called.
                if (UIWindowBase* created = GetHideUI(name)) OpenSequence(created, callback, objs);
            };
            return nullptr;
        }
        // No request means that the pool made a window at once or that the create was refused; the
        // hidden list tells which.
        std::erase(m_windowIsCreating, name);
        window = GetHideUI(name);
        if (window == nullptr) return nullptr;
    }
    // A window reused from the hidden list skipped the check above, so it is made here for both
    // ways.
    if (!CheckCanOpenAgain(name)) return nullptr;
    OpenSequence(window, callback, objs);
    return window;
}

// Moves the window from the hidden list to the open one before any of its own code runs, so
// handlers that look it up find it open. The parameters are set before OnOpen so that OnOpen can
// read them, and the caller's callback is handed to the enter animation.
void UIManager::OpenSequence(UIWindowBase* window, const UICallBack& callback, const UIParams& objs)
{
    RemoveHideUI(window);
    AddUI(window);
    if (UI::UIStackManager* stacks = s_UIStackManager.Get()) stacks->OnUIOpen(window);
    if (UI::UILayerManager* layers = s_UILayerManager.Get()) layers->SetLayer(window);
    window->windowStatus = UIWindowBase::WindowStatus::OpenAnim;
    UISystemEvent::Dispatch(window, UIEvent::OnOpen, {});
    window->SetOpenParam(objs);
    window->OnOpen();
    UISystemEvent::Dispatch(window, UIEvent::OnOpened, {});
    UI::UIAnimManager* anims = s_UIAnimManager.Get();
    if (anims == nullptr) throw QuillborneFrameworkException("UIManager: the UI root has no UIAnimManager");
    anims->StartEnterAnim(window, callback, objs);
}

// ---- Closing ----

void UIManager::CloseUIWindow(UIWindowBase* window, bool isPlayAnim, const UICallBack& callback, const UIParams& objs)
{
    // The window leaves the open list before the animation starts, so CloseAllUI and the in-place
    // show and hide of other windows no longer reach it while it fades.
    RemoveUI(window);
    window->RemoveAllListener();
    window->SetCloseParam(objs);
    if (isPlayAnim) {
        // The caller's callback is const, so a copy takes the manager's own step, added after it.
        // This matches the close without animation below, where the callback runs before the
        // window is put away.
        UICallBack completion = callback;
        completion += UICallBack::Handler(&UIManager::CloseAnimatedUIWindowCallBack);
        window->windowStatus = UIWindowBase::WindowStatus::CloseAnim;
        // This mark is what lets CloseAnimatedUIWindowCallBack finish the close; DisposeWindow
        // removes it when the window is destroyed first.
        s_exitAnimating.emplace_back(window);
        UI::UIAnimManager* anims = s_UIAnimManager.Get();
        if (anims == nullptr) throw QuillborneFrameworkException("UIManager: the UI root has no UIAnimManager");
        anims->StartExitAnim(window, completion, objs);
        return;
    }
    if (callback) callback(window, objs);
    CloseUIWindowCallBack(window, objs);
}

void UIManager::CloseUIWindow(const std::string& name, bool isPlayAnim, const UICallBack& callback, const UIParams& objs)
{
    UIWindowBase* window = GetUI(name);
    if (window == nullptr) {
        Log::Error("CloseUIWindow Error UI ->" + name + "<-  not Exist!");
        return;
    }
    CloseUIWindow(window, isPlayAnim, callback, objs);
}

// The window must be in the hidden list before OnClosed is dispatched: OnClosedToDestroy listens
// to that event and takes the window out of the list again. In the other order, a window already
// returned to its pool would be added as hidden.
void UIManager::CloseUIWindowCallBack(UIWindowBase* window, const UIParams&)
{
    window->windowStatus = UIWindowBase::WindowStatus::Close;
    UISystemEvent::Dispatch(window, UIEvent::OnClose, {});
    // An exception from the window's own code must not stop the close half way, off the open list
    // but neither off the stack nor in the hidden list.
    try {
        window->OnClose();
    } catch (const std::exception& e) {
        Log::Error(window->UIName() + " OnClose Exception: " + e.what());
    }
    if (UI::UIStackManager* stacks = s_UIStackManager.Get()) stacks->OnUIClose(window);
    AddHideUI(window);
    UISystemEvent::Dispatch(window, UIEvent::OnClosed, {});
}

void UIManager::CloseAnimatedUIWindowCallBack(UIWindowBase* window, const UIParams& objs)
{
    // A window destroyed during its exit animation is back in its pool: it must not enter the
    // hidden list, where the next open would take an object another window may now use.
    auto at = std::find(s_exitAnimating.begin(), s_exitAnimating.end(), Engine::ObjectHandle<UIWindowBase>(window));
    if (at == s_exitAnimating.end()) return;
    s_exitAnimating.erase(at);
    CloseUIWindowCallBack(window, objs);
}

void UIManager::CloseAllUI(bool isPlayerAnim)
{
    // Closing one window runs callbacks that may close others of the snapshot, so each is checked
    // to be still open before its turn.
    for (UIWindowBase* window : AllLive(s_UIs))
        if (GetIsExits(window)) CloseUIWindow(window, isPlayerAnim, nullptr, {});
}

void UIManager::CloseLastUI(UIType uiType)
{
    UI::UIStackManager* stacks = UIStackManager();
    if (stacks == nullptr) return;
    if (UIWindowBase* last = stacks->GetLastUI(uiType)) CloseUIWindow(last, true, nullptr, {});
}

// ---- Close and destroy ----

void UIManager::CloseAndDestroyUIWindow(const std::string& name, bool isPlayAnim, const UICallBack& callback,
                                        const UIParams& objs)
{
    UIWindowBase* window = GetUI(name);
    if (window == nullptr) {
        Log::Error("CloseUIWindow Error UI ->" + name + "<-  not Exist!");
        return;
    }
    // Looked up before the window itself is added, or the answer would always be yes. Events are
    // registered by name, so two closing windows of one name share a single handler: the first
    // registers it, the second finds it armed.
    const bool armed = std::any_of(s_closingToDestroy.begin(), s_closingToDestroy.end(),
                                   [&](const auto& w) { return w && w->sceneObject().name() == name; });
    s_closingToDestroy.emplace_back(window);
    // Registering has to come before the close, since a close without animation dispatches
    // OnClosed before it returns.
    if (!armed) UISystemEvent::RegisterEvent(name, UIEvent::OnClosed, UICallBack::Handler(&UIManager::OnClosedToDestroy));
    CloseUIWindow(window, isPlayAnim, callback, objs);
}

// Destroys the closed window it is given, and the hidden ones of its name with it; the
// template goes only when no window of the name is left out of its pool, so other open
// windows of the name stay whole. Another window of the name that closes meanwhile is no
// concern of it.
void UIManager::OnClosedToDestroy(UIWindowBase* window, const UIParams&)
{
    if (window == nullptr) return;
    // A copy, because the name is still needed after the window has gone back to its pool.
    const std::string name = window->sceneObject().name();
    const Engine::ObjectHandle<UIWindowBase> handle(window);
    auto at = std::find(s_closingToDestroy.begin(), s_closingToDestroy.end(), handle);
    // The event fires for any window of the name; one that was not asked to be destroyed is left
    // as it closed.
    if (at == s_closingToDestroy.end()) return;
    s_closingToDestroy.erase(at);
    // Dropping the dead handles lets the next test use each one without a null check, and keeps a
    // vanished window from holding the handler registered.
    std::erase_if(s_closingToDestroy, [](const auto& w) { return !w; });
    const bool moreToCome = std::any_of(s_closingToDestroy.begin(), s_closingToDestroy.end(),
                                        [&](const auto& w) { return w->sceneObject().name() == name; });
    if (!moreToCome) UISystemEvent::RemoveEvent(name, UIEvent::OnClosed, UICallBack::Handler(&UIManager::OnClosedToDestroy));

    DestroyUI(window);
    // Each DestroyUI takes its window out of the hidden list, so the loop runs over a copy.
    for (UIWindowBase* hidden : LiveCopy(s_hideUIs, name)) DestroyUI(hidden);
    // The last of the windows still closing decides about the template. With two on the way, the
    // first stops here and leaves the handler in place, and the second removes it and goes on.
    if (moreToCome) return;
    Engine::PoolGroup* group = UIPoolGroup();
    auto pool = group == nullptr ? nullptr : group->GetPool(name);
    // Windows that are open or still in their exit animation count as spawned. With three of the
    // name, one open and two destroyed, the count is 1 and the template stays.
    if (pool && pool->SpawnedCount() > 0) return;
    DropTemplate(name);
}

// The pool goes before the reference to the template it was made from. Afterwards HasPool is false
// for the name, so the next create or open loads the template again.
void UIManager::DropTemplate(const std::string& name)
{
    if (Engine::PoolGroup* group = UIPoolGroup()) (void)group->DestroyPool(name);
    auto found = m_assetsDict.find(name);
    if (found == m_assetsDict.end()) return;
    // Moved out first, so the request outlives its map entry and the map is already up to date
    // when Release runs.
    std::shared_ptr<AssetRequest> request = std::move(found->second);
    m_assetsDict.erase(found);
    if (request) request->Release();
}

// ---- Show and hide in place ----

UIWindowBase* UIManager::ShowUI(UIWindowBase* window)
{
    // Showing and hiding in place change the status and run the window's hooks, but leave the
    // lists and the stack alone. A window hidden so still counts as open, unlike a closed one,
    // which waits in the hidden list.
    if (window == nullptr) return nullptr;
    window->windowStatus = UIWindowBase::WindowStatus::Open;
    UISystemEvent::Dispatch(window, UIEvent::OnShow, {});
    // Show and OnShow share one guard: if Show throws, OnShow is skipped, but the window is still
    // returned with its status already set to Open.
    try {
        window->Show();
        window->OnShow();
    } catch (const std::exception& e) {
        Log::Error(window->UIName() + " OnShow Exception: " + e.what());
    }
    return window;
}

UIWindowBase* UIManager::HideUI(UIWindowBase* window)
{
    if (window == nullptr) return nullptr;
    window->windowStatus = UIWindowBase::WindowStatus::Hide;
    UISystemEvent::Dispatch(window, UIEvent::OnHide, {});
    // As in ShowUI, a throw from Hide skips OnHide, and the status stays Hide.
    try {
        window->Hide();
        window->OnHide();
    } catch (const std::exception& e) {
        Log::Error(window->UIName() + " OnHide Exception: " + e.what());
    }
    return window;
}

UIWindowBase* UIManager::ShowUI(std::string_view name)
{
    UIWindowBase* window = GetUI(name);
    if (window == nullptr) {
        Log::Error("ShowUI Error UI ->" + std::string(name) + "<-  not Exist!");
        return nullptr;
    }
    return ShowUI(window);
}

UIWindowBase* UIManager::HideUI(std::string_view name)
{
    UIWindowBase* window = GetUI(name);
    if (window == nullptr) {
        Log::Error("HideUI Error UI ->" + std::string(name) + "<-  not Exist!");
        return nullptr;
    }
    return HideUI(window);
}

// Runs over every other open window, whether or not it was hidden: one already showing gets its
// OnShow event and hook again, and one hidden on its own by HideUI comes back too.
void UIManager::ShowOtherUI(std::string_view name)
{
    for (UIWindowBase* window : AllLive(s_UIs))
        if (window->sceneObject().name() != name) ShowUI(window);
}

// The hidden windows stay in the open list, which is how ShowOtherUI with the same name finds them
// again.
void UIManager::HideOtherUI(std::string_view name)
{
    for (UIWindowBase* window : AllLive(s_UIs))
        if (window->sceneObject().name() != name) HideUI(window);
}

// ---- Destroying ----

// The dispatch, the guarded dispose, off the layer stack (an open window would stay within
// Escape's reach there), back to the pool group.
void UIManager::DisposeWindow(UIWindowBase* window)
{
    UISystemEvent::Dispatch(window, UIEvent::OnDestroy, {});
    try {
        window->Dispose();
    } catch (const std::exception& e) {
        Log::Error(std::string("OnDestroy :") + e.what());
    }
    // A window that was closed before has been through OnUIClose already, so that call has to
    // accept a window no longer on the stack.
    if (UI::UIStackManager* stacks = s_UIStackManager.Get()) stacks->OnUIClose(window);
    // Both marks go before the despawn: the pool may hand the same object out again, and a mark
    // left behind would then match the new window.
    std::erase(s_closingToDestroy, Engine::ObjectHandle<UIWindowBase>(window));
    std::erase(s_exitAnimating, Engine::ObjectHandle<UIWindowBase>(window));
    if (Engine::PoolGroup* group = UIPoolGroup()) (void)group->Despawn(window->sceneObject());
}

// A window in its exit animation is in neither list, so neither branch applies and it is disposed
// of directly; its later animation callback finds no mark and does nothing.
void UIManager::DestroyUI(UIWindowBase* window)
{
    if (window == nullptr) return;
    if (GetIsExitsHide(window)) {
        RemoveHideUI(window);
    } else if (GetIsExits(window)) {
        RemoveUI(window);
    }
    DisposeWindow(window);
}

void UIManager::DestroyAllActiveUI()
{
    const std::vector<UIWindowBase*> windows = AllLive(s_UIs);
    // The list is emptied before any window is disposed of, so OnDestroy handlers that look
    // windows up do not find ones about to go; the snapshot keeps them for the loop.
    s_UIs.clear();
    for (UIWindowBase* window : windows) DisposeWindow(window);
}

void UIManager::DestroyAllHideUI()
{
    const std::vector<UIWindowBase*> windows = AllLive(s_hideUIs);
    s_hideUIs.clear();
    for (UIWindowBase* window : windows) DisposeWindow(window);
}

// Only windows go: the pools and their templates stay, so a name can be created again without a
// load.
void UIManager::DestroyAllUI()
{
    DestroyAllActiveUI();
    DestroyAllHideUI();
}

}  // namespace Quillborne::Framework::UI
