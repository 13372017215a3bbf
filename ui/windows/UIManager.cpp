#include "ui/windows/UIManager.h"

#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "platform/engine/ui/EventSystem.h"
#include "services/language/ILanguageManager.h"
#include "services/pool/IScenePoolManager.h"
#include "services/pool/UIPoolStrategy.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/UISystemEvent.h"
#include "ui/windows/UIWindowBase.h"

#include <algorithm>
#include <exception>

namespace Quillborne::Framework::UI {
namespace {

using WindowList = UIManager::WindowList;
using WindowLists = std::map<std::string, WindowList, std::less<>>;

// The window's text form in messages: its object's name and its type.
std::string Describe(const UIWindowBase& window)
{
    return window.sceneObject().name() + " (" + Engine::Reflect::FullNameOf(typeid(window)) + ")";
}

// The last live window of the list; dead entries at its end are dropped on the way.
UIWindowBase* LastLive(WindowLists& lists, std::string_view name)
{
    auto found = lists.find(name);
    if (found == lists.end()) return nullptr;
    WindowList& list = found->second;
    while (!list.empty() && !list.back()) list.pop_back();
    return list.empty() ? nullptr : list.back().Get();
}

bool Contains(const WindowLists& lists, UIWindowBase* window)
{
    if (window == nullptr) return false;
    auto found = lists.find(window->sceneObject().name());
    if (found == lists.end()) return false;
    const Engine::ObjectHandle<UIWindowBase> handle(window);
    return std::find(found->second.begin(), found->second.end(), handle) != found->second.end();
}

template <class T>
T* FindInTree(Engine::SceneObject& root)
{
    if (T* here = root.GetComponent<T>()) return here;
    for (int i = 0; i < root.ChildCount(); ++i)
        if (T* below = FindInTree<T>(*root.GetChild(i))) return below;
    return nullptr;
}

// The UI root of the scene: an active object named "UIManager" other than the holder of the
// manager component itself, which shares the name.
Engine::SceneObject* FindExistingRoot(Engine::World& world)
{
    for (Engine::SceneObject* object : world.AllObjects()) {
        if (object->name() != UIManager::UIRootName || !object->activeInHierarchy()) continue;
        if (object->GetComponent<UIManager>() != nullptr) continue;
        return object;
    }
    return nullptr;
}

void ReportOpenError(const std::string& name, const char* what)
{
    Log::Error("UIManager: OpenUIWindow " + name + ": " + what);
}

}  // namespace

std::string UIManager::WindowName(UIWindowBase* window) { return window->sceneObject().name(); }

// ---- Initialisation ----

bool UIManager::IsInitialised() { return isInit && s_UIManagerGo.IsAlive(); }

// The root of an earlier world is gone: so is every window it held.
void UIManager::ForgetRoot()
{
    isInit = false;
    s_UIManagerGo = {};
    s_UILayerManager = {};
    s_UIAnimManager = {};
    s_UIStackManager = {};
    s_EventSystem = {};
    s_UIs.clear();
    s_hideUIs.clear();
    m_windowIsCreating.clear();
}

void UIManager::Init()
{
    if (IsInitialised()) return;
    if (isInit) ForgetRoot();
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) {
        Log::Error(std::string("UIManager Init: no world is running"));
        return;
    }
    isInit = true;
    Engine::SceneObject* root = FindExistingRoot(*world);
    if (root == nullptr) {
        auto rootTemplate = Engine::Resources::Load<Engine::SceneObjectTemplate>(UIRootResource);
        if (rootTemplate != nullptr) root = rootTemplate->Instantiate();
        if (root == nullptr) {
            Log::Error("UIManager Init: no UI root \"" + std::string(UIRootResource) + "\"");
            isInit = false;
            return;
        }
        root->SetName(UIRootName);
        root->transform().SetLocalPosition({0, 0, 0});
        root->transform().SetLocalRotation({});
    }
    (void)Instance();
    (void)UIPoolGroup();
    SetUIManager(root);
}

void UIManager::SetUIManager(Engine::SceneObject* root)
{
    if (root == nullptr) throw QuillborneFrameworkException("UIManager SetUIManager: the root is null");
    s_UIManagerGo = Engine::ObjectHandle<Engine::SceneObject>(root);
    s_UILayerManager = Engine::ObjectHandle<UI::UILayerManager>(root->GetComponent<UI::UILayerManager>());
    s_UIAnimManager = Engine::ObjectHandle<UI::UIAnimManager>(root->GetComponent<UI::UIAnimManager>());
    s_UIStackManager = Engine::ObjectHandle<UI::UIStackManager>(root->GetComponent<UI::UIStackManager>());
    s_EventSystem = Engine::ObjectHandle<Engine::EventSystem>(FindInTree<Engine::EventSystem>(*root));
    if (!s_UILayerManager) Log::Error(std::string("UIManager: the UI root has no UILayerManager"));
    if (!s_UIAnimManager) Log::Error(std::string("UIManager: the UI root has no UIAnimManager"));
    if (!s_UIStackManager) Log::Error(std::string("UIManager: the UI root has no UIStackManager"));
    root->GetWorld().DontDestroyOnLoad(root);
}

void UIManager::Start()
{
    if (m_subscribed) return;
    FrameUpdater::Instance().OnFrameUpdate += FrameUpdater::Event<UpdateEventArgs>::Handler(this, &UIManager::OnFrameUpdate);
    m_subscribed = true;
}

void UIManager::OnDestroy()
{
    if (!m_subscribed) return;
    FrameUpdater::Instance().OnFrameUpdate -= FrameUpdater::Event<UpdateEventArgs>::Handler(this, &UIManager::OnFrameUpdate);
    m_subscribed = false;
}

// ---- Accessors ----

Event::IEventManager* UIManager::EventMgr() { return FrameworkBoot::Event(); }

LanguageManager::ILanguageManager* UIManager::LanguageMgr()
{
    return FrameworkBoot::Cached<LanguageManager::ILanguageManager>();
}

Engine::PoolGroup* UIManager::UIPoolGroup()
{
    if (Engine::PoolGroup* group = m_uiPoolGroup.Get()) return group;
    Engine::World* world = Engine::World::Current();
    auto* pools = FrameworkBoot::Cached<ObjectPool::IScenePoolManager>();
    if (world == nullptr || pools == nullptr) return nullptr;
    Engine::PoolGroup* group = nullptr;
    if (world->Find(UIGroupName) != nullptr) group = pools->GetWholeGroups().Get(UIGroupName);
    if (group == nullptr) {
        Engine::SceneObject* owner = world->CreateObject(UIGroupName);
        Engine::Transform* defaultRoot = pools->GetDefaultRootTransform();
        Engine::Transform* parent = defaultRoot == nullptr ? nullptr : defaultRoot->parent();
        owner->SetParent(parent == nullptr ? nullptr : &parent->sceneObject());
        group = pools->CreatePoolGroup(UIGroupName, *owner);
    }
    m_uiPoolGroup = Engine::ObjectHandle<Engine::PoolGroup>(group);
    return group;
}

Engine::SceneObject* UIManager::UIManagerGo()
{
    Init();
    return s_UIManagerGo.Get();
}

UILayerManager* UIManager::UILayerManager()
{
    Init();
    return s_UILayerManager.Get();
}

UIStackManager* UIManager::UIStackManager()
{
    Init();
    return s_UIStackManager.Get();
}

UIAnimManager* UIManager::UIAnimManager()
{
    Init();
    return s_UIAnimManager.Get();
}

Engine::EventSystem* UIManager::EventSystem()
{
    Init();
    return s_EventSystem.Get();
}

// ---- Escape ----

bool UIManager::IsEscapeWork()
{
    UIManager* manager = Instance();
    return manager != nullptr && manager->_isEscapeWork;
}

void UIManager::IsEscapeWork(bool value)
{
    if (UIManager* manager = Instance()) manager->_isEscapeWork = value;
    s_webViewEscapeKey = value;
}

void UIManager::ModalOpened()
{
    ++s_modalCount;
    IsEscapeWork(false);
}

void UIManager::ModalClosed()
{
    if (s_modalCount == 0) return;
    if (--s_modalCount > 0) return;
    // An open since the box appeared keeps Escape paused until its own timer fires.
    UI::UIStackManager* stacks = s_UIStackManager.Get();
    if (stacks == nullptr || !stacks->IsReEnablePending()) IsEscapeWork(true);
}

void UIManager::OnFrameUpdate(const std::any&, UpdateEventArgs&)
{
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape) || !_isEscapeWork) return;
    EscapeWalk();
}

// The top window of each stack, PopUp first, Fixed last, until one handles Escape. A window in
// its animated close has left the open list already and is passed over.
void UIManager::EscapeWalk()
{
    UI::UIStackManager* stacks = s_UIStackManager.Get();
    if (stacks == nullptr) return;
    for (UIType type : {UIType::PopUp, UIType::TopBar, UIType::Normal, UIType::Fixed}) {
        UIWindowBase* top = stacks->GetLastUI(type);
        if (top == nullptr || top->windowStatus == UIWindowBase::WindowStatus::CloseAnim) continue;
        if (top->OnEscapeActive()) return;
    }
}

// ---- Limits and ids ----

int UIManager::Limit(std::string_view name)
{
    auto found = s_uiRestrict.find(name);
    if (found == s_uiRestrict.end() || found->second < 0) return -1;
    return found->second;
}

int UIManager::LiveCount(const std::map<std::string, WindowList, std::less<>>& lists, std::string_view name)
{
    auto found = lists.find(name);
    if (found == lists.end()) return 0;
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [](const Engine::ObjectHandle<UIWindowBase>& w) { return w.IsAlive(); }));
}

bool UIManager::CheckCanOpenAgain(std::string_view name)
{
    const int limit = Limit(name);
    return limit == -1 || LiveCount(s_UIs, name) < limit;
}

bool UIManager::CheckCanCreateAgain(std::string_view name)
{
    const int limit = Limit(name);
    return limit == -1 || LiveCount(s_UIs, name) + LiveCount(s_hideUIs, name) < limit;
}

int UIManager::GetUIID(std::string_view name)
{
    auto found = s_UIs.find(name);
    if (found == s_UIs.end()) return 0;
    int id = LiveCount(s_UIs, name);
    auto taken = [&](int candidate) {
        return std::any_of(found->second.begin(), found->second.end(), [&](const Engine::ObjectHandle<UIWindowBase>& w) {
            return w.IsAlive() && w->UIID() == candidate;
        });
    };
    while (taken(id)) ++id;
    return id;
}

// ---- Lists ----

void UIManager::AddUI(UIWindowBase* window)
{
    if (window == nullptr) throw QuillborneFrameworkException("UIManager: AddUI error UI is null: !");
    s_UIs[window->sceneObject().name()].emplace_back(window);
    window->Show();
}

void UIManager::RemoveUI(UIWindowBase* window)
{
    if (window == nullptr) throw QuillborneFrameworkException("UIManager: RemoveUI error UI is null: !");
    const std::string& name = window->sceneObject().name();
    auto found = s_UIs.find(name);
    if (found == s_UIs.end())
        throw QuillborneFrameworkException("UIManager: RemoveUI error dont find UI name: ->" + name + "<-  " + Describe(*window));
    WindowList& list = found->second;
    auto at = std::find(list.begin(), list.end(), Engine::ObjectHandle<UIWindowBase>(window));
    if (at == list.end())
        throw QuillborneFrameworkException("UIManager: RemoveUI error dont find UI: ->" + name + "<-  " + Describe(*window));
    list.erase(at);
}

void UIManager::AddHideUI(UIWindowBase* window)
{
    if (window == nullptr) throw QuillborneFrameworkException("UIManager: AddHideUI error UI is null: !");
    s_hideUIs[window->sceneObject().name()].emplace_back(window);
    window->Hide();
}

void UIManager::RemoveHideUI(UIWindowBase* window)
{
    if (window == nullptr) throw QuillborneFrameworkException("UIManager: RemoveUI error l_UI is null: !");
    const std::string& name = window->sceneObject().name();
    auto found = s_hideUIs.find(name);
    auto at = found == s_hideUIs.end() ? WindowList::iterator{}
                                       : std::find(found->second.begin(), found->second.end(),
                                                   Engine::ObjectHandle<UIWindowBase>(window));
    if (found == s_hideUIs.end() || at == found->second.end())
        throw QuillborneFrameworkException("UIManager: RemoveUI error dont find: " + name + "  " + Describe(*window));
    found->second.erase(at);
}

UIWindowBase* UIManager::GetUI(std::string_view name) { return LastLive(s_UIs, name); }
UIWindowBase* UIManager::GetHideUI(std::string_view name) { return LastLive(s_hideUIs, name); }
bool UIManager::GetIsExits(UIWindowBase* window) { return Contains(s_UIs, window); }
bool UIManager::GetIsExitsHide(UIWindowBase* window) { return Contains(s_hideUIs, window); }
bool UIManager::GetIsExits(std::string_view name) { return s_UIs.find(name) != s_UIs.end(); }

bool UIManager::GeIsCreating(std::string_view name)
{
    return std::find(m_windowIsCreating.begin(), m_windowIsCreating.end(), name) != m_windowIsCreating.end();
}

bool UIManager::GetUiIsOrTryOpen(std::string_view name) { return GeIsCreating(name) || GetIsExits(name); }

int UIManager::GetNormalUICount()
{
    UI::UIStackManager* stacks = UIStackManager();
    if (stacks == nullptr) return 0;
    return static_cast<int>(std::count_if(stacks->m_normalStack.begin(), stacks->m_normalStack.end(),
                                          [](const Engine::ObjectHandle<UIWindowBase>& w) { return w.IsAlive(); }));
}

// ---- Creating ----

void UIManager::RegisterUITemplate(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset)
{
    Engine::PoolGroup* group = UIPoolGroup();
    if (group == nullptr) throw QuillborneFrameworkException("UIManager: there is no UI pool group");
    Engine::TemplatePoolOptions options;
    options.keepTemplateName = true;
    options.strategy = &ObjectPool::UIPoolStrategy::Instance();
    try {
        if (group->CreatePool(std::move(templateAsset), options) == nullptr)
            throw QuillborneFrameworkException("UIManager: the template cannot be pooled");
    } catch (const std::invalid_argument& e) {
        throw QuillborneFrameworkException(e.what());
    }
}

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
        Log::Error("UIManager: CreateUIWindowFromPool ->" + name + "<- has no UIWindowBase");
        (void)group->Despawn(*instance);
        return nullptr;
    }
    UISystemEvent::Dispatch(window, UIEvent::OnInit, {});
    window->windowStatus = UIWindowBase::WindowStatus::Create;
    try {
        window->InitWindow(GetUIID(name));
    } catch (const std::exception& e) {
        Log::Error(name + "OnInit Exception: " + e.what());
    }
    AddHideUI(window);
    if (UI::UILayerManager* layers = s_UILayerManager.Get()) layers->SetLayer(window);
    return window;
}

// ---- Opening ----

UIWindowBase* UIManager::OpenUIWindow(const std::string& name, const UICallBack& callback, const UIParams& objs)
{
    return OpenUIWindow(true, true, name, callback, objs);
}

UIWindowBase* UIManager::OpenUIWindow(bool /*isFromAssetBundle*/, bool /*isAsync*/, const std::string& name,
                                      const UICallBack& callback, const UIParams& objs)
{
    if (GeIsCreating(name)) return nullptr;
    Init();
    UIWindowBase* window = GetHideUI(name);
    if (window == nullptr) {
        if (!CheckCanOpenAgain(name)) return nullptr;
        Engine::PoolGroup* group = UIPoolGroup();
        if (group == nullptr || !group->HasPool(name)) {
            // The template's asset load slots in here, with its create and open continuations.
            ReportOpenError(name, "no template pool for the name");
            return nullptr;
        }
        if (!GeIsCreating(name)) m_windowIsCreating.push_back(name);
        (void)CreateUIWindowFromPool(name);
        std::erase(m_windowIsCreating, name);
        window = GetHideUI(name);
        if (window == nullptr) return nullptr;
    }
    if (!CheckCanOpenAgain(name)) return nullptr;
    OpenSequence(window, callback, objs);
    return window;
}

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
    RemoveUI(window);
    window->RemoveAllListener();
    window->SetCloseParam(objs);
    if (isPlayAnim) {
        UICallBack completion = callback;
        completion += UICallBack::Handler(&UIManager::CloseUIWindowCallBack);
        window->windowStatus = UIWindowBase::WindowStatus::CloseAnim;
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

void UIManager::CloseUIWindowCallBack(UIWindowBase* window, const UIParams&)
{
    window->windowStatus = UIWindowBase::WindowStatus::Close;
    UISystemEvent::Dispatch(window, UIEvent::OnClose, {});
    try {
        window->OnClose();
    } catch (const std::exception& e) {
        Log::Error(window->UIName() + " OnClose Exception: " + e.what());
    }
    if (UI::UIStackManager* stacks = s_UIStackManager.Get()) stacks->OnUIClose(window);
    AddHideUI(window);
    UISystemEvent::Dispatch(window, UIEvent::OnClosed, {});
}

void UIManager::CloseAllUI(bool isPlayerAnim)
{
    std::vector<std::string> names;
    for (const auto& [name, list] : s_UIs) names.push_back(name);
    for (const std::string& name : names) {
        auto found = s_UIs.find(name);
        if (found == s_UIs.end()) continue;
        WindowList open = found->second;
        for (const auto& window : open)
            if (UIWindowBase* alive = window.Get(); alive != nullptr && GetIsExits(alive))
                CloseUIWindow(alive, isPlayerAnim, nullptr, {});
    }
}

void UIManager::CloseLastUI(UIType uiType)
{
    UI::UIStackManager* stacks = UIStackManager();
    if (stacks == nullptr) return;
    if (UIWindowBase* last = stacks->GetLastUI(uiType)) CloseUIWindow(last, true, nullptr, {});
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

}  // namespace Quillborne::Framework::UI
