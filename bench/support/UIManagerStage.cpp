/*
 * Builds the surroundings the window manager needs, steps them frame by frame and takes them down
 * again. The constructor goes from world to modules to scene nodes, and calls UIManager::Init only
 * once the layer manager has its camera entry. Frame drives the world, the framework modules and
 * the frame updater with one time step. The framework and the restriction list outlive a stage as
 * process-wide state, so the destructor resets them, and two stages should not be alive together.
 */
#include "bench/support/UIManagerStage.h"

#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/SceneObject.h"
#include "services/ServiceModules.h"
#include "services/pool/IScenePoolManager.h"
#include "services/timers/ITimerManager.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIStackManager.h"
#include "ui/windows/WindowComponents.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace QuillBench {

namespace fs = std::filesystem;
using namespace Quillborne::Framework;

UIManagerStage::UIManagerStage(std::string_view name)
{
    // Counts the stages of this process, so that two with the same name still get different
    // folders.
    static int made = 0;
    m_folder = fs::temp_directory_path() / ("quill-" + std::string(name) + "-bench-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(++made));
    Engine::WorldOptions options;
    options.dataRoot = m_folder;
    m_world = std::make_unique<Engine::World>(options);
    // Registration comes before the GetModule calls below, which ask for modules by interface.
    RegisterServiceModules();
    UI::RegisterWindowComponents();
    FrameworkBoot::GetModule<Timer::ITimerManager>()->Init();
    Engine::SceneObject* poolRoot = m_world->CreateObject("PoolRoot");
    Engine::SceneObject* defaultGroup = Child(poolRoot, "DefaultGroup");
    FrameworkBoot::GetModule<ObjectPool::IScenePoolManager>()->Init(defaultGroup->transform());

    Engine::SceneObject* root = m_world->CreateObject("UIManager");
    auto* layers = root->AddComponent<UI::UILayerManager>();
    root->AddComponent<UI::UIStackManager>();
    root->AddComponent<UI::UIAnimManager>();
    UI::UICameraData data;
    data.m_key = "UICamera";
    Engine::SceneObject* cameraRoot = Child(root, "UICamera");
    data.m_root = Engine::ObjectHandle<Engine::SceneObject>(cameraRoot);
    data.m_GameUILayerParent = Node(cameraRoot, "GameUI");
    data.m_FixedLayerParent = Node(cameraRoot, "Fixed");
    data.m_NormalLayerParent = Node(cameraRoot, "Normal");
    data.m_TopbarLayerParent = Node(cameraRoot, "TopBar");
    data.m_PopUpLayerParent = Node(cameraRoot, "PopUp");
    // The entry is moved into the list, so all its nodes must be set before this line.
    layers->UICameraList.push_back(std::move(data));
    UI::UIManager::Init();
    Frame();  // the manager component starts and subscribes to the frame update
}

UIManagerStage::~UIManagerStage()
{
    // The modules go down while the world still exists, since the pool manager was initialised
    // with a transform that belongs to it.
    FrameworkBoot::Shutdown();
    m_world.reset();
    // This is static, so entries left here would carry over into the next stage.
    UI::UIManager::s_uiRestrict.clear();
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

void UIManagerStage::Frame(float dt)
{
    // The world steps first, so the modules and the frame handlers run after the objects' own step
    // of the same frame.
    m_world->Step(dt);
    FrameworkBoot::Update(dt, dt);
    FrameUpdater::Instance().Update(dt, dt);
}

Engine::SceneObject* UIManagerStage::Child(Engine::SceneObject* parent, const char* name)
{
    Engine::SceneObject* made = m_world->CreateObject(name);
    made->SetParent(parent);
    return made;
}

Engine::ObjectHandle<Engine::Transform> UIManagerStage::Node(Engine::SceneObject* parent, const char* name)
{
    return Engine::ObjectHandle<Engine::Transform>(&Child(parent, name)->transform());
}

}  // namespace QuillBench
