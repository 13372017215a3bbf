// Making, placing and disposing model previews, and the drag that turns their models.
#include "ui/widgets/UIModelShowTool.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/SkinnedMeshRenderer.h"
#include "ui/widgets/ModelRotate.h"
#include "ui/windows/UIManager.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

namespace {

// Builds previews in which a camera renders a pooled model into a texture, and takes them down
// again. The objects form a chain: a top object, the camera below it, a root below the camera and
// the model below the root. CreateModelData records its preview in a shared list, and
// ResetModelShowPosition uses the place in that list to keep previews apart in the world. Create
// builds a simpler, unlisted preview and hands the model and texture straight to the caller.
// AddDrag connects a UI object's drag events to a model's rotation.
constexpr const char* kNoTemplate = "请先加载Vorplat";

// The model of a pool the UI pool group holds; null (logged) when it holds none.
Engine::SceneObject* SpawnModel(const std::string& templateName)
{
    Engine::PoolGroup* group = UIManager::UIPoolGroup();
    Engine::SceneObject* model = group != nullptr && group->HasPool(templateName) ? group->Spawn(templateName) : nullptr;
    if (model == nullptr) Log::Error(kNoTemplate);
    return model;
}

// The object and everything below it on the layer, with no shadows from skinned meshes.
void SetLayerWithoutShadows(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    if (auto* skinned = object.GetComponent<Engine::SkinnedMeshRenderer>()) {
        skinned->SetCastShadows(false);
        skinned->SetReceiveShadows(false);
    }
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerWithoutShadows(*object.GetChild(i), layer);
}

// Leaves the scale alone: CreateModelData sets it to 1 afterwards, while Create keeps the scale
// the model was spawned with.
void PrepareModel(Engine::SceneObject& model, Engine::SceneObject& root, int layer)
{
    model.SetParent(&root, false);
    model.transform().SetLocalPosition({0, 0, 0});
    model.transform().SetLocalRotation(Engine::Quaternion::Identity());
    SetLayerWithoutShadows(model, layer);
}

std::shared_ptr<Engine::RenderTexture> MakeTexture(const Engine::Vector3& size)
{
    // The components are cut toward zero when they become ints: 512.9 gives 512.
    auto texture = std::make_shared<Engine::RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y),
                                                           static_cast<int>(size.z));
    texture->SetUseMipMap(false);
    texture->SetAnisoLevel(1);
    (void)texture->Create();
    return texture;
}

// Needs a current world and does not test for one; CreateModelData and Create both return before
// they get here when there is none.
Engine::SceneObject* MakeChild(Engine::SceneObject& parent, const char* name)
{
    Engine::SceneObject* child = Engine::World::Current()->CreateObject(name);
    child->SetParent(&parent, false);
    return child;
}

// The preview's camera under `top`, at `at`: it draws only `layer`, over a solid colour,
// above the game cameras.
Engine::Camera& MakeCamera(Engine::SceneObject& top, const Engine::Vector3& at, int layer)
{
    Engine::SceneObject* eye = MakeChild(top, "Camera");
    eye->transform().SetLocalPosition(at);
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetDepth(100);
    // The mask has one bit per layer, so layer 5 gives 32. The layer must not be negative, which
    // both callers check first; shifting an unsigned 1 keeps layer 31 well defined.
    camera->SetCullingMask(static_cast<int>(1u << layer));
    return *camera;
}

}  // namespace

// One list for the whole program, created on first use. The public modelShowList gives a read-only
// view of it, so entries are added and removed inside this class.
std::vector<std::shared_ptr<UIModelShowData>>& UIModelShowTool::List()
{
    static std::vector<std::shared_ptr<UIModelShowData>> list;
    return list;
}

const std::vector<std::shared_ptr<UIModelShowData>>& UIModelShowTool::modelShowList() { return List(); }

std::shared_ptr<UIModelShowData> UIModelShowTool::CreateModelData(const std::string& templateName,
                                                                  const std::string& layerName,
                                                                  const UIModelShowOptions& options)
{
    // A layer no one named would make an empty culling mask (or a shift by -1): refused
    // before anything is made.
    const int layer = Engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        Log::Error("UIModelShowTool.CreateModelData: no layer is named \"" + layerName + "\"");
        return nullptr;
    }
    Engine::World* world = Engine::World::Current();
    // The world is tested first, so no model is taken from the pool when there is nowhere to put
    // it. Spawning comes before the preview's objects are made, so a failed spawn leaves nothing
    // to clear away.
    Engine::SceneObject* model = world != nullptr ? SpawnModel(templateName) : nullptr;
    if (model == nullptr) return nullptr;

    auto data = std::make_shared<UIModelShowData>();
    // ChangeModel falls back on this layer when no model is shown at the time of the change.
    data->m_layer = layer;
    Engine::SceneObject* top = world->CreateObject("UIShowModelCamera");
    Engine::Camera* camera = &MakeCamera(*top, {0, 0, 0}, layer);
    Engine::SceneObject* eye = &camera->sceneObject();
    camera->SetBackgroundColor(options.backgroundColor.value_or(s_defaultBackgroundColor));
    camera->SetOrthographic(options.orthographic.value_or(c_defaultOrthographic));
    // One given size serves both projections: the orthographic size, and in degrees the field
    // of view. Without one each takes its own default (0.72 units, 60 degrees), so a
    // perspective camera never gets a 0.72 degree view.
    camera->SetOrthographicSize(options.orthographicSize.value_or(c_defaultOrthographicSize));
    camera->SetFieldOfView(options.orthographicSize.value_or(c_defaultFOV));
    camera->SetNearClipPlane(options.nearClippingPlane.value_or(s_clippingPlanes.x));
    camera->SetFarClipPlane(options.farClippingPlane.value_or(s_clippingPlanes.y));

    Engine::SceneObject* root = MakeChild(*eye, "Root");
    root->transform().SetLocalPosition(options.localPosition.value_or(s_defaultLocationPosition));
    const Engine::Vector3 angles = options.eulerAngles.value_or(s_defaultEulerAngles);
    // Unlike the position and scale beside it, which are relative to the camera, the angles are
    // set as a world rotation.
    root->transform().SetRotation(Engine::Quaternion::Euler(angles.x, angles.y, angles.z));
    root->transform().SetLocalScale(options.localScale.value_or(s_defaultLocalScale));

    PrepareModel(*model, *root, layer);
    model->transform().SetLocalScale({1, 1, 1});

    // The preview data shares ownership of the texture the camera draws into, so that
    // DisposeModelShow can reach it later.
    data->renderTexture = MakeTexture(options.texSize.value_or(s_defaultTexSize));
    camera->SetTargetTexture(data->renderTexture);

    // The top handle must be set before ResetModelShowPosition runs: an entry whose top is not
    // alive counts as dead there, and its texture would be released and the entry dropped.
    data->top = Engine::ObjectHandle<Engine::SceneObject>(top);
    data->root = Engine::ObjectHandle<Engine::SceneObject>(root);
    data->model = Engine::ObjectHandle<Engine::SceneObject>(model);
    data->camera = Engine::ObjectHandle<Engine::Camera>(camera);
    List().push_back(data);
    // Called after the push, since the new preview gets its world position from its index in the
    // list.
    ResetModelShowPosition();
    return data;
}

// The returned object is the model, not the top of the chain. The preview is not in the list, so
// ResetModelShowPosition never moves it.
Engine::SceneObject* UIModelShowTool::Create(const std::string& templateName, std::shared_ptr<Engine::RenderTexture>& tex)
{
    // Cleared first, so the caller does not keep an earlier texture when one of the early returns
    // below is taken.
    tex = nullptr;
    Engine::World* world = Engine::World::Current();
    const int layer = Engine::LayerMask::NameToLayer(s_defaultLayer);
    if (layer < 0) {
        Log::Error("UIModelShowTool.Create: no layer is named \"" + s_defaultLayer + "\"");
        return nullptr;
    }
    Engine::SceneObject* model = world != nullptr ? SpawnModel(templateName) : nullptr;
    if (model == nullptr) return nullptr;

    Engine::SceneObject* top = world->CreateObject("UIModelShow");
    Engine::Camera* camera = &MakeCamera(*top, {0, 5000, 0}, layer);
    Engine::SceneObject* eye = &camera->sceneObject();
    // The 5.0f makes this a float division, about 0.02; with whole numbers 5 / 255 would be 0.
    camera->SetBackgroundColor({0, 0, 0, 5.0f / 255});
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(c_defaultOrthographicSize);

    Engine::SceneObject* root = MakeChild(*eye, "Root");
    root->transform().SetLocalPosition({0, 0, 100});
    root->transform().SetLocalRotation(Engine::Quaternion::Euler(0, 180, 0));
    PrepareModel(*model, *root, layer);

    tex = MakeTexture(s_defaultTexSize);
    camera->SetTargetTexture(tex);
    return model;
}

void UIModelShowTool::DisposeModelShow(const std::shared_ptr<UIModelShowData>& data)
{
    if (!data) throw QuillborneFrameworkException("UIModelShowTool.DisposeModelShow: the preview is null.");
    data->Dispose();
    if (data->renderTexture) data->renderTexture->Release();
    // The entry leaves the list before the positions are reset, so later previews close the gap:
    // of three, disposing the second moves the third from index 2 to index 1.
    std::erase(List(), data);
    ResetModelShowPosition();
}

void UIModelShowTool::AddDrag(Engine::SceneObject* UIObj, Engine::SceneObject* modelObj)
{
    if (UIObj == nullptr || modelObj == nullptr)
        throw QuillborneFrameworkException("UIModelShowTool.AddDrag: the UI object and the model must be given.");
    auto* rotate = modelObj->AddComponent<ModelRotate>();
    auto* trigger = UIObj->GetComponent<Engine::EventTrigger>();
    if (trigger == nullptr) trigger = UIObj->AddComponent<Engine::EventTrigger>();
    // Clears whatever entries the trigger had, including ones set up elsewhere, so a UI object
    // drives one model at a time: a later AddDrag for another model replaces the first.
    trigger->triggers().clear();
    // The rotation may go before the trigger does: the entries reach it through a handle.
    Engine::ObjectHandle<ModelRotate> handle(rotate);
    auto turning = [handle]() { return handle.Get(); };
    trigger->triggers().push_back({Engine::EventTriggerType::BeginDrag, [turning](const Engine::PointerEventData& event) {
                                       if (ModelRotate* r = turning()) r->OnBeginDrag(event);
                                   }});
    trigger->triggers().push_back({Engine::EventTriggerType::Drag, [turning](const Engine::PointerEventData& event) {
                                       if (ModelRotate* r = turning()) r->OnDrag(event);
                                   }});
}

// Drops dead entries, then spreads the rest out by index. It runs after a preview is added or
// disposed, so a surviving preview may change its world position; code should not hold on to one.
void UIModelShowTool::ResetModelShowPosition()
{
    auto& list = List();
    std::erase_if(list, [](const std::shared_ptr<UIModelShowData>& data) {
        if (data && data->top.IsAlive()) return false;
        // Reached when the top object went without DisposeModelShow being called; the texture is
        // released here because the entry is about to be dropped.
        if (data && data->renderTexture) data->renderTexture->Release();
        return true;
    });
    // The erase above has left only entries with a live top, so it is used without a test. The
    // first preview stands at s_StartPosition, the third at s_StartPosition plus twice
    // s_ShowSpace.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->top->transform().SetPosition(s_StartPosition + s_ShowSpace * static_cast<float>(i));
}

}  // namespace Quillborne::Framework::UI
