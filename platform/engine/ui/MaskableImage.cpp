// The masking step of images: stencil depth below the sorting canvas and the stencil copy.
#include "platform/engine/ui/MaskableImage.h"

#include "platform/engine/ComponentFields.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Shader.h"

namespace Engine {

namespace {

bool HasActiveMask(const SceneObject& object)
{
    // A mask that is disabled, or whose object is inactive, counts as no mask.
    const Mask* mask = object.GetComponent<Mask>();
    return mask != nullptr && mask->isActiveAndEnabled();
}

}  // namespace

MaskableImage::MaskableImage() = default;

MaskableImage::~MaskableImage() { ReleaseMaskMaterial(); }

std::shared_ptr<Material> MaskableImage::material()
{
    if (m_material) return m_material;
    // Made on first use and then kept, so repeated calls without a set material return the same
    // object.
    if (!m_defaultMaterial) m_defaultMaterial = std::make_shared<Material>("Default UI Material", std::string(Shader::DefaultUI));
    return m_defaultMaterial;
}

void MaskableImage::SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

void MaskableImage::SetMaskable(bool value)
{
    if (value == m_maskable) return;
    m_maskable = value;
    // This just raises a flag; the drawn material changes at the next materialForRendering().
    RecalculateMasking();
}

void MaskableImage::ApplyFields(const nlohmann::json& fields)
{
    Image::ApplyFields(fields);
    bool value = m_maskable;
    if (ComponentFields(fields, *this, "MaskableImage").Read("maskable", value)) SetMaskable(value);
}

std::shared_ptr<Material> MaskableImage::materialForRendering() { return GetModifiedMaterial(material()); }

std::shared_ptr<Material> MaskableImage::GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial)
{
    if (m_ShouldRecalculateStencil) {
        // An image that is not maskable takes depth 0, which leads to the branch below that gives
        // back any copy and draws with the base material.
        m_StencilValue = m_maskable ? GetStencilDepth(sceneObject(), FindRootSortOverrideCanvas(sceneObject())) : 0;
        m_ShouldRecalculateStencil = false;
    }
    if (m_StencilValue > 0 && !HasActiveMask(sceneObject())) {
        // Sets one low bit per mask above: depth 1 gives 1, depth 3 gives (1 << 3) - 1 = 7. The
        // same value serves as read mask, so higher stencil bits do not affect the comparison.
        const int bits = (1 << m_StencilValue) - 1;
        StencilSettings settings;
        settings.stencilId = bits;
        settings.operation = StencilOp::Keep;
        settings.comparison = MaskComparison();
        settings.colorWriteMask = ColorWriteMask::All;
        settings.readMask = bits;
        // With nothing written, the image tests the stencil the masks left and does not alter it
        // for others.
        settings.writeMask = 0;
        // Take the new one before giving the old back, so that an unchanged copy is not remade.
        std::shared_ptr<Material> made = StencilMaterial::Add(baseMaterial, settings);
        ReleaseMaskMaterial();
        m_MaskMaterial = made;
        return m_MaskMaterial ? m_MaskMaterial : baseMaterial;
    }
    ReleaseMaskMaterial();
    return baseMaterial;
}

void MaskableImage::OnDisable() { ReleaseMaskMaterial(); }

void MaskableImage::ReleaseMaskMaterial()
{
    // Reached from rebuilds, OnDisable and the destructor, so it must bear repeated calls; the
    // reset below ensures that each copy taken is given back once.
    if (!m_MaskMaterial) return;
    StencilMaterial::Remove(m_MaskMaterial);
    m_MaskMaterial.reset();
}

int MaskableImage::GetStencilDepth(const SceneObject& object, const SceneObject* stopAfter)
{
    // The walk starts at the parent and would never meet the object itself, so without this check
    // it would count masks beyond the canvas.
    if (&object == stopAfter) return 0;
    int depth = 0;
    for (const SceneObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        if (HasActiveMask(*at)) ++depth;
        // Tested after counting, so a mask on the stopping object is included.
        if (at == stopAfter) break;
    }
    return depth;
}

SceneObject* MaskableImage::FindRootSortOverrideCanvas(const SceneObject& object)
{
    const Canvas* nearest = nullptr;
    for (const SceneObject* at = &object; at != nullptr && nearest == nullptr; at = at->Parent()) {
        const Canvas* canvas = at->GetComponent<Canvas>();
        if (canvas != nullptr && canvas->isActiveAndEnabled()) nearest = canvas;
    }
    // With no enabled canvas found the result is null, and GetStencilDepth then walks the whole
    // parent chain.
    if (nearest == nullptr) return nullptr;
    const Canvas* sorting = nearest->rootCanvas();
    return sorting ? &sorting->sceneObject() : nullptr;
}

}  // namespace Engine
