// An image that takes part in masking: under one or more masks it draws with a stencil copy
// of its material, so that only the part inside the masks shows. The material is rebuilt
// through GetModifiedMaterial (the masking step here; subclasses add their own after it), and
// the stencil depth is worked out again whenever it is flagged (RecalculateMasking).
#pragma once

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/StencilMaterial.h"

#include <memory>

namespace Engine {

class Material;

class MaskableImage : public Image {
public:
    MaskableImage();
    ~MaskableImage() override;

    // The material set on the image; without one, the image's default UI material.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);
    bool maskable() const { return m_maskable; }
    void SetMaskable(bool value);

    // A mask, parent or canvas above changed: the next rebuild works the stencil depth out again.
    void RecalculateMasking() { m_ShouldRecalculateStencil = true; }
    // The material as drawn, rebuilt now from material().
    std::shared_ptr<Material> materialForRendering();

    int stencilValue() const { return m_StencilValue; }
    // The image's fields and "maskable".
    void ApplyFields(const nlohmann::json& fields);
    bool shouldRecalculateStencil() const { return m_ShouldRecalculateStencil; }

    // The number of active masks from the object's parent up to and including `stopAfter`
    // (the whole chain when it is null or not above).
    static int GetStencilDepth(const SceneObject& object, const SceneObject* stopAfter);
    // The object of the canvas that sorts `object`: the nearest canvas above (or on it) that
    // overrides sorting, else the top one; null outside any canvas.
    static SceneObject* FindRootSortOverrideCanvas(const SceneObject& object);

protected:
    // The masking step: a stencil copy of `baseMaterial` while the image lies under a mask and
    // is no mask itself, else `baseMaterial`.
    virtual std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial);
    // How the masking step compares against the masks' stencil: drawn inside them.
    virtual CompareFunction MaskComparison() const { return CompareFunction::Equal; }

    void OnEnable() override { RecalculateMasking(); }
    void OnDisable() override;

    bool m_ShouldRecalculateStencil = true;
    int m_StencilValue = 0;
    // The stencil copy in use; given back when it is replaced and when the image goes.
    std::shared_ptr<Material> m_MaskMaterial;

private:
    void ReleaseMaskMaterial();

    std::shared_ptr<Material> m_material;
    std::shared_ptr<Material> m_defaultMaterial;
    bool m_maskable = true;
};

}  // namespace Engine
