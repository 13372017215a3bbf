/*
 * Shows a guide step on screen: it types the tips, sets the mask's alpha, moves hand hints onto
 * widgets of other windows and spawns effects from the UI pool. OnOpen has to run first, because
 * the default tip and the mask are reached through the handles it fills and are skipped while
 * those are null. Custom tips, hints and effects are each recorded in a list when shown, and
 * ClearTips, HideAllGuideUI and ClearEffect walk these lists to undo the step. The lists hold
 * object handles, so an entry whose object has gone is passed over.
 */
#include "ui/guide/GuideWindowBase.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "assets/requests/AssetRequest.h"
#include "kernel/log/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/tween/TextTween.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Widgets.h"
#include "services/pool/UIPoolStrategy.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/widgets/Placement.h"
#include "ui/windows/UIManager.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

namespace {

// A tip is typed at ten characters a second (code points, so a Chinese text takes as long
// per character as a Latin one).
float TypingSeconds(const std::string& text)
{
    return static_cast<float>(Engine::CountCodePoints(text)) * 0.1f;
}

void TypeInto(Engine::Text& text, const std::string& content)
{
    if (Engine::Tweener* tweener = Engine::Tweener::Current()) tweener->KillTarget(text);
    text.SetText({});
    Engine::TextTweenOptions options;
    options.richText = true;
    (void)Engine::DoText(text, content, TypingSeconds(content), std::move(options));
}

// Zero has to give 0: ShowGuideUI multiplies half the hand's size by this, so an axis without an
// offset gets no shift.
int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

GuideWindowBase::GuideWindowBase() = default;

// ---- Window hooks ----

void GuideWindowBase::OnInit()
{
    // The window's layout must hold a button named "mask", since its object's name is read below
    // to register the click. OnInitUI comes last and can count on the button being bound.
    Engine::Button* mask = GetButton("mask");
    _maskBtn = Engine::ObjectHandle<Engine::Button>(mask);
    AddOnClickListenerByCreate(mask, mask->sceneObject().name(), ClickHandle(this, &GuideWindowBase::OnClickMask));
    OnInitUI();
}

void GuideWindowBase::OnOpen()
{
    m_mask = Engine::ObjectHandle<Engine::Image>(GetImage("mask"));
    m_TipText = Engine::ObjectHandle<Engine::Text>(GetText("Text_tip"));
    m_TipTransfrom = Engine::ObjectHandle<Engine::RectTransform>(GetRectTransform("Tips"));
    OnOpenUI();
}

void GuideWindowBase::OnClickMask(const InputUIOnClickEvent&) { Engine::Debug::Log("clickMask"); }

// These handles are separate from the ones OnOpen fills; ShowDefaultTips, ClearTips and
// SetMaskAlpha work on OnOpen's.
void GuideWindowBase::GetObservedComponents()
{
    m_Btn_mask = Engine::ObjectHandle<Engine::Button>(GetButton("Btn_Img_mask"));
    m_Img_mask = Engine::ObjectHandle<Engine::Image>(GetImage("Btn_Img_mask"));
    m_RectTrans_Tips = Engine::ObjectHandle<Engine::RectTransform>(GetRectTransform("RectTrans_Tips"));
    m_Txt_tip = Engine::ObjectHandle<Engine::Text>(GetText("Txt_tip"));
}

// Needs no window instance, which the load callback in CreateEffect relies on. Callers check the
// result for null.
Engine::PoolGroup* GuideWindowBase::UIPoolGroup() { return UIManager::UIPoolGroup(); }

// ---- Tips ----

void GuideWindowBase::ShowTips(const std::string& defaultContent, const Engine::Vector3& decaultPos,
                               const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents)
{
    ShowDefaultTips(defaultContent, decaultPos);
    ShowCustomTips(textObjects, textContents);
}

void GuideWindowBase::ShowDefaultTips(const std::string& defaultContent, const Engine::Vector3& decaultPos)
{
    Engine::RectTransform* panel = m_TipTransfrom.Get();
    if (panel == nullptr) return;
    // A row without a default tip arrives here with empty text, and the panel is hidden rather
    // than left showing the previous step's tip.
    if (defaultContent.empty()) {
        panel->sceneObject().SetActive(false);
        return;
    }
    panel->sceneObject().SetActive(true);
    // The tween of the step before would go on typing its own text over this one.
    if (Engine::Text* text = m_TipText.Get()) TypeInto(*text, defaultContent);
    // Only x and y place the panel; the z of the row's position has no effect here.
    panel->SetAnchoredPosition({decaultPos.x, decaultPos.y});
}

void GuideWindowBase::ShowCustomTips(const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents)
{
    for (std::size_t i = 0; i < textObjects.size(); ++i) {
        // A row whose tip entry did not parse leaves its slot empty: nothing to show there.
        if (textObjects[i].empty()) continue;
        if (i >= textContents.size()) {
            Log::Error("ShowCustomTips: no text for the tip " + textObjects[i]);
            continue;
        }
        Engine::SceneObject* child = FindChild(textObjects[i], "ShowCustomTips");
        auto* text = child == nullptr ? nullptr : child->GetComponent<Engine::Text>();
        if (text == nullptr) {
            if (child != nullptr) Log::Error("ShowCustomTips: " + textObjects[i] + " is not a text");
            continue;
        }
        // Recorded before it is shown, so ClearTips can hide it again. A text named twice in one
        // row is typed twice, and the second content replaces the first.
        m_customTxtList.emplace_back(text);
        TypeInto(*text, textContents[i]);
        // The parent is switched together with the text, here and in ClearTips, so whatever else
        // hangs under that parent appears and vanishes with it.
        if (Engine::SceneObject* parent = child->Parent()) parent->SetActive(true);
        child->SetActive(true);
    }
}

void GuideWindowBase::ClearTips()
{
    if (Engine::RectTransform* panel = m_TipTransfrom.Get()) panel->sceneObject().SetActive(false);
    for (const auto& handle : m_customTxtList) {
        Engine::Text* text = handle.Get();
        if (text == nullptr) continue;
        if (Engine::SceneObject* parent = text->sceneObject().Parent()) parent->SetActive(false);
        text->sceneObject().SetActive(false);
    }
    m_customTxtList.clear();
}

void GuideWindowBase::SetMaskAlpha(float alpha)
{
    Engine::Image* mask = m_mask.Get();
    if (mask == nullptr) return;
    // Zero switches the whole object off instead of drawing it fully transparent, so a later
    // non-zero alpha must first switch it on again. Otherwise only the alpha changes and the mask
    // keeps its colour.
    if (alpha == 0) {
        mask->sceneObject().SetActive(false);
        return;
    }
    if (!mask->sceneObject().activeSelf()) mask->sceneObject().SetActive(true);
    Engine::Color color = mask->color();
    color.a = alpha;
    mask->SetColor(color);
}

// ---- Hand hints ----

Engine::SceneObject* GuideWindowBase::FindChild(const std::string& name, const char* what)
{
    // The failure is logged here under the caller's name in `what`, so callers just stop on null.
    if (name.empty() || !HaveObject(name)) {
        Log::Error(std::string(what) + ": the guide window has no child " + name);
        return nullptr;
    }
    return GetSceneObject(name);
}

void GuideWindowBase::ShowGuideUIByObject(const std::string& uiName, UIBase* window, const std::string& objName,
                                          const Engine::Vector3& offset, bool isFollow)
{
    if (window == nullptr) return;
    Engine::SceneObject* guideUI = FindChild(uiName, "ShowGuideUIByObject");
    if (guideUI == nullptr) return;
    // The plain name is tried first. Only a dotted path such as "Panel.Btn_Buy" gets a second
    // lookup through GetGuideFixObject; a plain "Btn_Buy" that the window lacks goes straight to
    // the error.
    Engine::SceneObject* aim = window->HaveObject(objName) ? window->GetSceneObject(objName) : nullptr;
    if (aim == nullptr && objName.find('.') != std::string::npos) aim = window->GetGuideFixObject(objName);
    if (aim == nullptr) {
        Log::Error("ShowGuideUIByObject: " + window->UIEventKey() + " has no child " + objName);
        return;
    }
    ShowGuideUI(guideUI, aim, offset, isFollow);
}

void GuideWindowBase::ShowGuideUIByItem(const std::string& uiName, UIBase* window, const std::string& itemName,
                                        const Engine::Vector3& offset, bool isFollow)
{
    if (window == nullptr) return;
    Engine::SceneObject* guideUI = FindChild(uiName, "ShowGuideUIByItem");
    if (guideUI == nullptr) return;
    Engine::SceneObject* aim = window->GetGuideDynamicCreateItem(itemName);
    // Unlike ShowGuideUIByObject, this method adds no log of its own when the target is not found.
    if (aim == nullptr) return;
    ShowGuideUI(guideUI, aim, offset, isFollow);
}

void GuideWindowBase::ShowGuideUI(Engine::SceneObject* guideUI, Engine::SceneObject* aimUI, const Engine::Vector3& offset,
                                  bool isFollow)
{
    if (guideUI == nullptr || aimUI == nullptr) return;
    // Checked before the hint is recorded, activated or moved, so a target that is not a UI object
    // leaves the hint as it was.
    const auto* aimRect = aimUI->GetComponent<Engine::RectTransform>();
    if (aimRect == nullptr) {
        Log::Error("ShowGuideUI: the target " + aimUI->name() + " is not a UI object");
        return;
    }
    Engine::ObjectHandle<Engine::SceneObject> handle(guideUI);
    // Showing the same hint again moves it without adding a second entry.
    if (std::find(m_guideUiList.begin(), m_guideUiList.end(), handle) == m_guideUiList.end()) m_guideUiList.push_back(handle);
    guideUI->SetActive(true);

    // The hint is put at zero under the target so that its world position, read further down, is
    // the starting point for the offset. This has to come before the reparenting below.
    guideUI->SetParent(aimUI, false);
    guideUI->SetAsFirstSibling();
    auto* handRect = guideUI->GetComponent<Engine::RectTransform>();
    if (handRect != nullptr) handRect->SetAnchoredPosition3D({});
    else guideUI->transform().SetLocalPosition({});
    // A hint that does not follow returns to the guide window but keeps the world position just
    // gained. One that follows stays a child of the target until HideGuideUI or HideAllGuideUI
    // brings it back.
    if (!isFollow) Placement::SetParentKeepingWorld(*guideUI, &sceneObject());

    const Engine::Camera* camera = UIManager::GetCamera();
    const Engine::Canvas* canvas = UIManager::GetCanvas();
    const float f = canvas == nullptr ? 1.0f : canvas->scaleFactor();
    // Over an overlay canvas world space is the screen in pixels.
    const bool overlay = canvas != nullptr && canvas->renderMode() == Engine::RenderMode::ScreenSpaceOverlay;
    const Engine::Camera* through = overlay ? nullptr : camera;
    const Engine::Vector3 world = Placement::WorldPosition(guideUI->transform());
    const Engine::Vector2 s = Engine::RectTransform::WorldToScreenPoint(through, world);
    const Engine::Rect target = aimRect->rect();
    const Engine::Rect hand = handRect != nullptr ? handRect->rect() : Engine::Rect{};
    // The offset is a fraction of the target's size, plus half the hand's size in the same
    // direction. With scale 2, a hand 100 wide, a target 200 wide and offset.x 0.5, the shift is
    // 100 + 200 = 300 pixels; if both are centred on one point, the hand's left edge then meets
    // the target's right edge. An offset of -0.5 mirrors this to the left.
    const Engine::Vector3 screen{
        s.x + static_cast<float>(Sign(offset.x)) * f * hand.width / 2 + f * target.width * offset.x,
        s.y + static_cast<float>(Sign(offset.y)) * f * hand.height / 2 + f * target.height * offset.y, offset.z + 2};
    Engine::Vector3 placed = screen;
    // Without a camera, on an overlay canvas or when there is none, the screen point already
    // serves as the world point. Only the depth is put back, which discards the z computed above.
    if (through != nullptr) placed = through->ScreenToWorldPoint(screen);
    else placed.z = world.z;
    Placement::SetWorldPosition(guideUI->transform(), placed);
}

void GuideWindowBase::HideGuideUI(const std::string& uiName)
{
    if (!HaveObject(uiName)) return;
    Engine::SceneObject* guideUI = GetSceneObject(uiName);
    // Back under the guide window first, as a following hint is still a child of another window's
    // widget.
    guideUI->SetParent(&sceneObject(), false);
    guideUI->SetActive(false);
    const Engine::ObjectHandle<Engine::SceneObject> handle(guideUI);
    m_guideUiList.erase(std::remove(m_guideUiList.begin(), m_guideUiList.end(), handle), m_guideUiList.end());
}

void GuideWindowBase::HideAllGuideUI()
{
    // The list is left alone during the walk and cleared once at the end; calling HideGuideUI from
    // here would erase entries from under the loop.
    for (const auto& handle : m_guideUiList) {
        Engine::SceneObject* guideUI = handle.Get();
        if (guideUI == nullptr) continue;
        guideUI->SetParent(&sceneObject(), false);
        guideUI->SetActive(false);
    }
    m_guideUiList.clear();
}

// ---- Effects ----

Engine::SceneObject* GuideWindowBase::SpawnEffect(const std::string& effectName)
{
    Engine::PoolGroup* group = UIPoolGroup();
    if (group == nullptr) return nullptr;
    Engine::SceneObject* effect = group->Spawn(effectName);
    if (effect == nullptr) return nullptr;
    effect->SetParent(&sceneObject(), false);
    // Without this entry ClearEffect would not give the effect back to the pool.
    m_effectList.emplace_back(effect);
    return effect;
}

Engine::Transform* GuideWindowBase::CreateEffect(const std::string& effectName)
{
    Engine::PoolGroup* group = UIPoolGroup();
    // With a pool the effect is spawned and returned at once. Without one a load starts and null
    // is returned, so null does not mean failure: the effect is spawned later, when the load
    // completes.
    if (group != nullptr && group->HasPool(effectName)) {
        Engine::SceneObject* effect = SpawnEffect(effectName);
        return effect == nullptr ? nullptr : &effect->transform();
    }
    Log::Error("请先load好资源 " + effectName);
    const std::string path = FrameworkConstant::AssetPath::GetUIEffect(effectName);
    auto request = Assets::Assets::LoadAssetAsync(path, Engine::AssetType::SceneObjectTemplate);
    // The callback holds a handle and not `this`, because the window may be gone by the time the
    // load completes.
    Engine::ObjectHandle<GuideWindowBase> self(this);
    request->completed += [self, effectName](Assets::AssetRequest& done) {
        auto templateAsset = done.GetAsset<Engine::SceneObjectTemplate>();
        if (!templateAsset) {
            Log::Error("CreateEffect 加载失败，查看资源是否存在，格式是否正确:" + effectName);
            done.Release();
            return;
        }
        // Only the load that makes the pool keeps its hold on the template (the pool
        // instantiates it for the life of the process); any other gives it back, or the
        // template would never unload.
        GuideWindowBase* window = self.Get();
        Engine::PoolGroup* group = UIPoolGroup();
        if (window == nullptr || group == nullptr) {
            done.Release();
            return;
        }
        // Two requests for one effect can both start before a pool exists. The first to complete
        // makes the pool; the second finds it, releases its load and still spawns its own effect.
        // The pool is looked up here by the template's name but spawned from by effectName, so the
        // two have to match.
        if (group->HasPool(templateAsset->name())) {
            done.Release();
        } else {
            Engine::TemplatePoolOptions options;
            options.keepTemplateName = false;
            options.strategy = &ObjectPool::UIPoolStrategy::Instance();
            options.preloadAmount = 3;
            (void)group->CreatePool(templateAsset, options);
        }
        (void)window->SpawnEffect(effectName);
    };
    return nullptr;
}

void GuideWindowBase::CreateEffect(const std::string& effectName, Engine::SceneObject* ui, const Engine::Vector3& offset,
                                   bool isFollow)
{
    // Only an effect whose pool already exists is attached to `ui`; one that must first be loaded
    // is spawned under the guide window by the callback, without this offset.
    Engine::Transform* effect = CreateEffect(effectName);
    if (effect == nullptr || ui == nullptr) return;
    Engine::SceneObject& object = effect->sceneObject();
    object.SetParent(ui, false);
    // Here the offset is in the local units of `ui`, not a fraction of its size as in ShowGuideUI.
    // It is applied before the reparenting, which then keeps the resulting world position.
    object.transform().SetLocalPosition(offset);
    if (!isFollow) Placement::SetParentKeepingWorld(object, &sceneObject());
}

void GuideWindowBase::CreateEffect(const std::string&, const std::string&, const std::string&, bool) {}

void GuideWindowBase::ClearEffect()
{
    Engine::PoolGroup* group = UIPoolGroup();
    for (const auto& handle : m_effectList) {
        Engine::SceneObject* effect = handle.Get();
        // Effects go back to the pool for reuse; the list is emptied even when there is no pool
        // group to take them.
        if (effect != nullptr && group != nullptr) (void)group->Despawn(*effect);
    }
    m_effectList.clear();
}

}  // namespace Quillborne::Framework::UI
