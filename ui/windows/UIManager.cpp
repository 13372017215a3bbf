/*
 * Holds the UI root, the open and hidden windows of each name, and the handling of the Escape key.
 * Init finds a root in the world or instantiates one, and SetUIManager takes the layer, stack and
 * animation managers from it. Nearly all state is static and outlives a world, so Init first drops
 * what belonged to a root that has died. Windows enter and leave the lists through the Add and
 * Remove methods, and the limits and ids are worked out from those lists. Each frame update checks
 * for Escape and offers it to the layer stacks, unless a modal box or an open has paused it.
 */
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
#include "services/audio/IAudioManager.h"
#include "services/language/ILanguageManager.h"
#include "services/tables/ITableConfigManager.h"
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
    // typeid of a reference gives the dynamic type, so the message shows the derived window class
    // and not UIWindowBase.
    return window.sceneObject().name() + " (" + Engine::Reflect::FullNameOf(typeid(window)) + ")";
}

// The last live window of the list; dead entries at its end are dropped on the way.
UIWindowBase* LastLive(WindowLists& lists, std::string_view name)
{
    auto found = lists.find(name);
    if (found == lists.end()) return nullptr;
    // Only the tail is trimmed: {A, dead, dead} becomes {A}, while {dead, B} stays as it is and
    // gives B. A lookup can therefore shorten the list, so don't call it while iterating over that
    // list.
    WindowList& list = found->second;
    while (!list.empty() && !list.back()) list.pop_back();
    return list.empty() ? nullptr : list.back().Get();
}

// Searches under the object's present name. A window whose object was renamed after it was listed
// is not found, and the Remove methods have the same precondition.
bool Contains(const WindowLists& lists, UIWindowBase* window)
{
    if (window == nullptr) return false;
    auto found = lists.find(window->sceneObject().name());
    if (found == lists.end()) return false;
    const Engine::ObjectHandle<UIWindowBase> handle(window);
    return std::find(found->second.begin(), found->second.end(), handle) != found->second.end();
}

// Depth first, the object itself before its children, so a component on `root` wins over one
// further down.
template <class T>
T* FindInTree(Engine::SceneObject& root)
{
    if (T* here = root.GetComponent<T>()) return here;
    for (int i = 0; i < root.ChildCount(); ++i)
        if (T* below = FindInTree<T>(*root.GetChild(i))) return below;
    return nullptr;
}

// The UI root of the scene: the active object that carries the layer manager, one named
// "UIManager" first. The name alone is not enough: the manager's own singleton holder is
// named so too, and taking it would leave every manager null.
Engine::SceneObject* FindExistingRoot(Engine::World& world)
{
    Engine::SceneObject* other = nullptr;
    for (Engine::SceneObject* object : world.AllObjects()) {
        if (!object->activeInHierarchy() || object->GetComponent<UILayerManager>() == nullptr) continue;
        if (object->name() == UIManager::UIRootName) return object;
        // The first match under another name is only a fallback; the loop goes on in case the
        // preferred name comes later.
        if (other == nullptr) other = object;
    }
    return other;
}

}  // namespace

// Defined here because the header only forward-declares UIWindowBase, while the CastWindow
// template there needs the name for its message.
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
    // The lists go together with their name keys. The limits in s_uiRestrict are not cleared and
    // so apply to the next world too.
    s_UIs.clear();
    s_hideUIs.clear();
    m_windowIsCreating.clear();
    // The requests belong to the asset manager of that world.
    m_assetsDict.clear();
    s_closingToDestroy.clear();
    s_exitAnimating.clear();
}

void UIManager::Init()
{
    if (IsInitialised()) return;
    // isInit set without a live root means the root has died since, so the leftovers are cleared
    // before a new root is sought. On a first call isInit is false and this is skipped.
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
            // Back to uninitialised, so that a later call tries the whole search and load again.
            isInit = false;
            return;
        }
        // Only an instantiated root is renamed and moved to the origin; a root found in the scene
        // keeps its name and placement.
        root->SetName(UIRootName);
        root->transform().SetLocalPosition({0, 0, 0});
        root->transform().SetLocalRotation({});
    }
    (void)Instance();
    (void)UIPoolGroup();
    // This makes IsInitialised true, since it sets s_UIManagerGo. UIPoolGroup can run before it
    // because it does not go through Init.
    SetUIManager(root);
}

void UIManager::SetUIManager(Engine::SceneObject* root)
{
    if (root == nullptr) throw QuillborneFrameworkException("UIManager SetUIManager: the root is null");
    s_UIManagerGo = Engine::ObjectHandle<Engine::SceneObject>(root);
    s_UILayerManager = Engine::ObjectHandle<UI::UILayerManager>(root->GetComponent<UI::UILayerManager>());
    s_UIAnimManager = Engine::ObjectHandle<UI::UIAnimManager>(root->GetComponent<UI::UIAnimManager>());
    s_UIStackManager = Engine::ObjectHandle<UI::UIStackManager>(root->GetComponent<UI::UIStackManager>());
    // The event system may sit anywhere below the root, whereas the three managers must be
    // components of the root itself. A missing manager is logged and its handle stays empty, so
    // its accessor gives null and callers have to check.
    s_EventSystem = Engine::ObjectHandle<Engine::EventSystem>(FindInTree<Engine::EventSystem>(*root));
    if (!s_UILayerManager) Log::Error(std::string("UIManager: the UI root has no UILayerManager"));
    if (!s_UIAnimManager) Log::Error(std::string("UIManager: the UI root has no UIAnimManager"));
    if (!s_UIStackManager) Log::Error(std::string("UIManager: the UI root has no UIStackManager"));
    root->GetWorld().DontDestroyOnLoad(root);
}

// m_subscribed keeps a repeated Start from adding the handler twice, which would walk the Escape
// stacks twice per key press.
void UIManager::Start()
{
    if (m_subscribed) return;
    FrameUpdater::Instance().OnFrameUpdate += FrameUpdater::Event<UpdateEventArgs>::Handler(this, &UIManager::OnFrameUpdate);
    m_subscribed = true;
}

// The handler is bound to this object, so it has to come off before the object is gone. Without a
// prior Start there is nothing to remove.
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

TableConfig::ITableConfigManager* UIManager::TableConfigMgr()
{
    return FrameworkBoot::Cached<TableConfig::ITableConfigManager>();
}

Audio::IAudioManager* UIManager::AudioMgr() { return FrameworkBoot::Cached<Audio::IAudioManager>(); }

Engine::PoolGroup* UIManager::UIPoolGroup()
{
    // The handle is weak: a group that was destroyed reads as null here and is looked up or made
    // again below.
    if (Engine::PoolGroup* group = m_uiPoolGroup.Get()) return group;
    Engine::World* world = Engine::World::Current();
    auto* pools = FrameworkBoot::Cached<ObjectPool::IScenePoolManager>();
    if (world == nullptr || pools == nullptr) return nullptr;
    Engine::PoolGroup* group = nullptr;
    // The table is consulted only when this world has an object of the group's name; otherwise a
    // new owner and group are made.
    if (world->Find(UIGroupName) != nullptr) group = pools->GetWholeGroups().Get(UIGroupName);
    if (group == nullptr) {
        Engine::SceneObject* owner = world->CreateObject(UIGroupName);
        // The new owner becomes a sibling of the default pool root, or a top-level object when
        // that root or its parent is missing.
        Engine::Transform* defaultRoot = pools->GetDefaultRootTransform();
        Engine::Transform* parent = defaultRoot == nullptr ? nullptr : defaultRoot->parent();
        owner->SetParent(parent == nullptr ? nullptr : &parent->sceneObject());
        group = pools->CreatePoolGroup(UIGroupName, *owner);
    }
    // A null group is stored too, and the next call then simply tries again.
    m_uiPoolGroup = Engine::ObjectHandle<Engine::PoolGroup>(group);
    return group;
}

Engine::SceneObject* UIManager::UIManagerGo()
{
    Init();
    // Still null when Init found no world or could not get a root.
    return s_UIManagerGo.Get();
}

// Inside the class this name means the function and hides the type, which is why the type is
// written UI::UILayerManager there. The stack and animation managers follow the same pattern.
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
    // Reads as false when there is no instance.
    UIManager* manager = Instance();
    return manager != nullptr && manager->_isEscapeWork;
}

void UIManager::IsEscapeWork(bool value)
{
    if (UIManager* manager = Instance()) manager->_isEscapeWork = value;
    // Set even without an instance, so the web view's switch follows the last value given.
    s_webViewEscapeKey = value;
}

// Boxes may overlap: open, open, close, close takes the count through 1, 2, 1, 0, and only the
// last step can turn Escape back on.
void UIManager::ModalOpened()
{
    ++s_modalCount;
    IsEscapeWork(false);
}

void UIManager::ModalClosed()
{
    // A close without a matching open is ignored; otherwise the count would go negative and the
    // next box would be miscounted.
    if (s_modalCount == 0) return;
    if (--s_modalCount > 0) return;
    // An open since the box appeared keeps Escape paused until its own timer fires.
    UI::UIStackManager* stacks = s_UIStackManager.Get();
    // The handle is read directly, so closing a box never builds the UI root. With no stack
    // manager nothing can be pending, and Escape comes back at once.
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
    // GameUI windows are not asked.
    for (UIType type : {UIType::PopUp, UIType::TopBar, UIType::Normal, UIType::Fixed}) {
        UIWindowBase* top = stacks->GetLastUI(type);
        // Only the top of each stack is considered: when it is absent or closing, the walk goes to
        // the next layer and not to the window beneath.
        if (top == nullptr || top->windowStatus == UIWindowBase::WindowStatus::CloseAnim) continue;
        // False passes the key on. If PopUp declines, TopBar is empty and Normal handles it, Fixed
        // is not asked.
        if (top->OnEscapeActive()) return;
    }
}

// ---- Limits and ids ----

int UIManager::Limit(std::string_view name)
{
    // Every negative limit is folded into -1, so callers test one value for unlimited: a missing
    // name and -5 both give -1, while 0 stays 0 and blocks the name.
    auto found = s_uiRestrict.find(name);
    if (found == s_uiRestrict.end() || found->second < 0) return -1;
    return found->second;
}

// Counts live entries without removing dead ones, so the result can be smaller than the list.
int UIManager::LiveCount(const std::map<std::string, WindowList, std::less<>>& lists, std::string_view name)
{
    auto found = lists.find(name);
    if (found == lists.end()) return 0;
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [](const Engine::ObjectHandle<UIWindowBase>& w) { return w.IsAlive(); }));
}

// Hidden windows are left out, since reopening one adds no instance. With a limit of 2, one open
// and one hidden window still allow an open (1 < 2).
bool UIManager::CheckCanOpenAgain(std::string_view name)
{
    const int limit = Limit(name);
    return limit == -1 || LiveCount(s_UIs, name) < limit;
}

// A new window adds an instance whatever its state, so both lists count. With a limit of 2, one
// open and one hidden window refuse a creation (2 < 2 fails).
bool UIManager::CheckCanCreateAgain(std::string_view name)
{
    const int limit = Limit(name);
    return limit == -1 || LiveCount(s_UIs, name) + LiveCount(s_hideUIs, name) < limit;
}

// Hidden windows hold their ids too: a hidden window is reopened with the id it has, so an id
// handed out past the open ones alone could be opened twice.
int UIManager::GetUIID(std::string_view name)
{
    // The search starts at the open count and only goes up. With ids 0 and 2 open and 1 hidden it
    // starts at 2, finds it held and gives 3. With only id 1 open it starts at 1 and gives 2,
    // though 0 is free.
    int id = LiveCount(s_UIs, name);
    auto holds = [&](const std::map<std::string, WindowList, std::less<>>& lists, int candidate) {
        auto found = lists.find(name);
        return found != lists.end() &&
               std::any_of(found->second.begin(), found->second.end(), [&](const Engine::ObjectHandle<UIWindowBase>& w) {
                   return w.IsAlive() && w->UIID() == candidate;
               });
    };
    while (holds(s_UIs, id) || holds(s_hideUIs, id)) ++id;
    return id;
}

// ---- Lists ----

void UIManager::AddUI(UIWindowBase* window)
{
    if (window == nullptr) throw QuillborneFrameworkException("UIManager: AddUI error UI is null: !");
    // Neither duplicates nor the hidden list are checked: a window being reopened has to be taken
    // out with RemoveHideUI by the caller.
    s_UIs[window->sceneObject().name()].emplace_back(window);
    // Shown after it is listed, so code that runs during Show already finds the window among the
    // open ones.
    window->Show();
}

// Strict on purpose of bookkeeping: a window that is not listed throws, and so does a second
// removal. It neither hides the window nor touches its stack.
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
    // Erasing keeps the order of the rest, on which GetUI relies to find the latest window.
    list.erase(at);
}

// The counterpart of AddUI: it does not take the window out of the open list, so a caller that
// moves a window also calls RemoveUI.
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
    // The order of the two tests matters: for an unknown name `at` is a default iterator and must
    // not be compared.
    if (found == s_hideUIs.end() || at == found->second.end())
        throw QuillborneFrameworkException("UIManager: RemoveUI error dont find: " + name + "  " + Describe(*window));
    found->second.erase(at);
}

// The latest added window that is still alive, not the first.
UIWindowBase* UIManager::GetUI(std::string_view name) { return LastLive(s_UIs, name); }
UIWindowBase* UIManager::GetHideUI(std::string_view name) { return LastLive(s_hideUIs, name); }
bool UIManager::GetIsExits(UIWindowBase* window) { return Contains(s_UIs, window); }
bool UIManager::GetIsExitsHide(UIWindowBase* window) { return Contains(s_hideUIs, window); }
// From the list as it is: a name whose windows all closed is not open, though its list stays.
bool UIManager::GetIsExits(std::string_view name) { return LiveCount(s_UIs, name) > 0; }

bool UIManager::GeIsCreating(std::string_view name)
{
    return std::find(m_windowIsCreating.begin(), m_windowIsCreating.end(), name) != m_windowIsCreating.end();
}

// Covers the gap while a template loads for an open, when the name has no window in the open list
// yet.
bool UIManager::GetUiIsOrTryOpen(std::string_view name) { return GeIsCreating(name) || GetIsExits(name); }

int UIManager::GetNormalUICount()
{
    // Goes through the accessor, so unlike the Escape walk this count can initialise the UI. It
    // gives 0 when there is no stack manager.
    UI::UIStackManager* stacks = UIStackManager();
    if (stacks == nullptr) return 0;
    return static_cast<int>(std::count_if(stacks->m_normalStack.begin(), stacks->m_normalStack.end(),
                                          [](const Engine::ObjectHandle<UIWindowBase>& w) { return w.IsAlive(); }));
}

}  // namespace Quillborne::Framework::UI
