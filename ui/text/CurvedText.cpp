#include "ui/text/CurvedText.h"

#include "kernel/log/Log.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/VertexHelper.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void CurvedText::TakeRect() { rectTrans = Engine::ObjectHandle<Engine::RectTransform>(sceneObject().GetComponent<Engine::RectTransform>()); }

void CurvedText::MarkTextDirty()
{
    if (auto* text = sceneObject().GetComponent<Engine::Text>()) text->SetVerticesDirty();
}

void CurvedText::Awake()
{
    TakeRect();
    OnRectTransformDimensionsChange();
}

void CurvedText::OnEnable()
{
    TakeRect();
    OnRectTransformDimensionsChange();
    MarkTextDirty();
}

void CurvedText::OnDisable() { MarkTextDirty(); }

void CurvedText::OnRectTransformDimensionsChange()
{
    const Engine::RectTransform* rect = rectTrans.Get();
    if (rect == nullptr || curveForText.length() == 0) return;
    const int last = curveForText.length() - 1;
    Engine::Keyframe key = curveForText[last];
    m_width = rect->rect().width;
    key.time = m_width;
    (void)curveForText.MoveKey(last, key);
}

void CurvedText::ModifyMesh(Engine::VertexHelper& vh)
{
    if (!isActiveAndEnabled()) return;
    const Engine::RectTransform* rect = rectTrans.Get();
    if (rect == nullptr) return;
    const Engine::Rect area = rect->rect();
    // The stand-in reports no size changes: a rebuild at a new width moves the key first.
    if (area.width != m_width) OnRectTransformDimensionsChange();
    const float pivotX = rect->pivot().x;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        Engine::UIVertex vertex;
        vh.PopulateUIVertex(vertex, i);
        // The curve is read at the vertex's distance from the rectangle's left edge
        // (x + width * pivot.x, x being measured from the pivot), and its value is scaled by
        // the multiplier: the multiplier sets the height of the bend, not the curve's stretch.
        vertex.position.y += curveForText.Evaluate(vertex.position.x + area.width * pivotX) * curveMultiplier;
        vh.SetUIVertex(vertex, i);
    }
}

void CurvedText::ApplyFields(const nlohmann::json& fields)
{
    const Engine::ComponentFields read(fields, *this, "CurvedText");
    read.Read("curveMultiplier", curveMultiplier);
    const nlohmann::json* keys = read.Find("curveForText");
    if (keys == nullptr) return;
    std::vector<Engine::Keyframe> parsed;
    bool good = keys->is_array() && !keys->empty();
    for (std::size_t i = 0; good && i < keys->size(); ++i) {
        const nlohmann::json& key = (*keys)[i];
        good = key.is_array() && key.size() == 4;
        for (std::size_t k = 0; good && k < 4; ++k) good = key[k].is_number();
        if (good) parsed.push_back({key[0].get<float>(), key[1].get<float>(), key[2].get<float>(), key[3].get<float>()});
    }
    if (!good) {
        read.Refuse("curveForText", "a list of keys [time, value, inTangent, outTangent]");
        return;
    }
    curveForText = Engine::AnimationCurve(std::move(parsed));
}

}  // namespace Quillborne::Framework::UI
