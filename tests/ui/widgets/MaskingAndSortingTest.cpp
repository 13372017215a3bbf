// Images under masks (the stencil copies of ordinary, cut-out and sprite-effect images), the
// sorting-order setter and the component binding list.
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/MaskableImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Renderer.h"
#include "platform/engine/ui/Shader.h"
#include "platform/engine/ui/StencilMaterial.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/widgets/SmallWidgetFixture.h"
#include "ui/widgets/small/ComponentAutoBindTool.h"
#include "ui/widgets/small/HoleImage.h"
#include "ui/widgets/small/LayerSort.h"
#include "ui/widgets/small/MaterialImage.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::CompareFunction;
using Engine::SceneObject;
using Engine::StencilProperty;

// Gives the masking tests a canvas as the root of everything they build. Masks hangs a chain of
// masks below it and ImageUnder puts an image at the end of such a chain, so the depth an image
// sees is the number of levels asked for.
class MaskingTest : public SmallWidgetTest {
protected:
    void SetUp() override
    {
        SmallWidgetTest::SetUp();
        canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
    }

    // `levels` nested masks under the canvas; the last one is returned (the canvas for 0).
    SceneObject* Masks(int levels, SceneObject* under = nullptr)
    {
        // A test passes `under` to start the chain below an object of its own, such as a nested
        // canvas.
        SceneObject* parent = under ? under : canvas;
        for (int i = 0; i < levels; ++i) {
            SceneObject* mask = world().CreateObject("Mask" + std::to_string(i));
            mask->SetParent(parent);
            mask->AddComponent<Engine::Mask>();
            parent = mask;
        }
        return parent;
    }

    // The object gets its parent before its component, so the image is below its masks from the
    // moment it exists.
    template <class T>
    T* ImageUnder(SceneObject* parent, const std::string& name = "Img")
    {
        SceneObject* object = world().CreateObject(name);
        object->SetParent(parent);
        return object->AddComponent<T>();
    }

    // The material keeps its stencil settings as floats; the cast lets them be compared with enum
    // values and whole numbers.
    static int Stencil(const std::shared_ptr<Engine::Material>& material, const char* property)
    {
        return static_cast<int>(material->GetFloat(property));
    }

    SceneObject* canvas = nullptr;
};

// A number of nested masks and the stencil id expected for an image below them.
struct DepthCase {
    int levels;
    int stencilId;
};

TEST_F(MaskingTest, AHoleImageDrawsOutsideItsMasksAndAnOrdinaryImageInside)
{
    // Each mask level adds one bit and an image needs all the bits above it: 1 for one level, 1 +
    // 2 = 3 for two, 1 + 2 + 4 = 7 for three.
    const std::vector<DepthCase> cases = {{1, 1}, {2, 3}, {3, 7}};
    for (const DepthCase& c : cases) {
        SceneObject* inner = Masks(c.levels);
        auto* hole = ImageUnder<HoleImage>(inner, "Hole");
        auto* plain = ImageUnder<Engine::MaskableImage>(inner, "Plain");
        // The cast gives both list entries the same pointer type, without which the list's type
        // could not be deduced.
        for (Engine::MaskableImage* image : {static_cast<Engine::MaskableImage*>(hole), plain}) {
            std::shared_ptr<Engine::Material> drawn = image->materialForRendering();
            // A masked image draws with a stencil copy, not with the material it was given.
            ASSERT_NE(drawn, image->material());
            EXPECT_EQ(image->stencilValue(), c.levels);
            // Asking for the drawn material has worked out the depth and so cleared the flag.
            EXPECT_FALSE(image->shouldRecalculateStencil());
            EXPECT_EQ(Stencil(drawn, StencilProperty::Id), c.stencilId) << c.levels;
            EXPECT_EQ(Stencil(drawn, StencilProperty::ReadMask), c.stencilId);
            // A write mask of 0 together with Keep means the image only tests the stencil. If it
            // wrote there, later images under the same masks would find other bits.
            EXPECT_EQ(Stencil(drawn, StencilProperty::WriteMask), 0);
            EXPECT_EQ(Stencil(drawn, StencilProperty::Operation), static_cast<int>(Engine::StencilOp::Keep));
            EXPECT_EQ(Stencil(drawn, StencilProperty::ColorMask), Engine::ColorWriteMask::All);
            EXPECT_EQ(drawn->shaderName(), image->material()->shaderName());
        }
        // The id and the read mask are the same for both images, so the comparison alone decides
        // the side: NotEqual draws where some mask bit is absent, Equal where all of them are set.
        EXPECT_EQ(Stencil(hole->materialForRendering(), StencilProperty::Comparison), static_cast<int>(CompareFunction::NotEqual));
        EXPECT_EQ(Stencil(plain->materialForRendering(), StencilProperty::Comparison), static_cast<int>(CompareFunction::Equal));
        // Climbs from the innermost mask to the one directly below the canvas, so that destroying
        // it takes the whole chain along, images included, before the next depth is built.
        SceneObject* top = inner;
        while (top->Parent() != canvas) top = top->Parent();
        world().DestroyImmediate(top);
    }
}

TEST_F(MaskingTest, WithoutAMaskAboveOnAMaskOrNotMaskableTheMaterialStaysAsGiven)
{
    // With no mask between the image and the canvas the depth is 0, and no stencil copy is made.
    auto* free = ImageUnder<HoleImage>(canvas, "Free");
    EXPECT_EQ(free->materialForRendering(), free->material());

    auto* own = ImageUnder<HoleImage>(Masks(1), "OwnMask");
    // The image now shares its object with a mask. It keeps its own material even though another
    // mask stands above it.
    own->sceneObject().AddComponent<Engine::Mask>();
    EXPECT_EQ(own->materialForRendering(), own->material());

    auto* off = ImageUnder<HoleImage>(Masks(1), "Off");
    off->SetMaskable(false);
    EXPECT_EQ(off->materialForRendering(), off->material());
    EXPECT_EQ(off->stencilValue(), 0);

    // A template may switch masking off too.
    auto made = ReadTemplate("Hole", R"({"name": "Hole", "components": [
        {"type": "Quillborne.Framework.UI.HoleImage", "maskable": false}]})");
    ASSERT_TRUE(made);
    SceneObject* copy = made->Instantiate();
    // The copy is created first and parented under a mask after that, so the setting read from the
    // template has to hold once there is something to be masked by.
    ASSERT_NE(copy, nullptr);
    copy->SetParent(Masks(1));
    auto* read = copy->GetComponent<HoleImage>();
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->maskable());
    EXPECT_EQ(read->materialForRendering(), read->material());

    // A disabled mask does not count.
    SceneObject* disabled = Masks(1);
    // The mask component stays on the object but is switched off, so the image below it counts a
    // depth of 0.
    disabled->GetComponent<Engine::Mask>()->SetEnabled(false);
    auto* under = ImageUnder<HoleImage>(disabled, "UnderDisabled");
    EXPECT_EQ(under->materialForRendering(), under->material());
}

TEST_F(MaskingTest, MasksAboveTheSortingCanvasDoNotCount)
{
    SceneObject* outer = Masks(2);
    SceneObject* nested = world().CreateObject("Popup");
    nested->SetParent(outer);
    nested->AddComponent<Engine::RectTransform>();
    nested->AddComponent<Engine::Canvas>()->SetOverrideSorting(true);
    // Counting stops at the canvas that overrides sorting. Of the three masks above the image only
    // the one inside the popup counts, giving id 1 where all three would give 7.
    auto* hole = ImageUnder<HoleImage>(Masks(1, nested), "Hole");
    EXPECT_EQ(Stencil(hole->materialForRendering(), StencilProperty::Id), 1);
}

TEST_F(MaskingTest, TheDepthIsWorkedOutAgainOnlyWhenFlaggedAndTheOldStencilCopyIsGivenBack)
{
    SceneObject* inner = Masks(1);
    auto* hole = ImageUnder<HoleImage>(inner, "Hole");
    // Count tells how many users a stencil copy has. Asking again while nothing is flagged returns
    // the same copy without adding a user.
    std::shared_ptr<Engine::Material> first = hole->materialForRendering();
    EXPECT_EQ(Engine::StencilMaterial::Count(first), 1);
    EXPECT_EQ(hole->materialForRendering(), first);  // the same copy, still counted once
    EXPECT_EQ(Engine::StencilMaterial::Count(first), 1);

    // One more mask level: unseen until flagged.
    SceneObject* deeper = world().CreateObject("Deeper");
    deeper->SetParent(inner);
    deeper->AddComponent<Engine::Mask>();
    // Moving the object does not flag the image here, so it goes on drawing with the copy made for
    // one level.
    hole->sceneObject().SetParent(deeper);
    EXPECT_EQ(hole->materialForRendering(), first);
    hole->RecalculateMasking();
    std::shared_ptr<Engine::Material> second = hole->materialForRendering();
    // Two levels now, so the id is 1 + 2 = 3. Taking the new copy gave the old one back: its count
    // drops to 0 and one live copy remains.
    EXPECT_EQ(Stencil(second, StencilProperty::Id), 3);
    EXPECT_EQ(Engine::StencilMaterial::Count(first), 0);
    EXPECT_EQ(Engine::StencilMaterial::Live(), 1);

    // Destroying the image must give back its current copy too, or copies would pile up as images
    // come and go.
    world().DestroyImmediate(&hole->sceneObject());
    EXPECT_EQ(Engine::StencilMaterial::Live(), 0);
}

TEST_F(MaskingTest, ImagesOfOneMaterialAndDepthShareOneStencilCopy)
{
    SceneObject* inner = Masks(2);
    // Both images use the same material object at the same depth, so their stencil settings agree
    // and one copy serves both, counted once for each image.
    auto shared = std::make_shared<Engine::Material>("Icons", "UI/Default");
    auto* a = ImageUnder<Engine::MaskableImage>(inner, "A");
    auto* b = ImageUnder<Engine::MaskableImage>(inner, "B");
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    EXPECT_EQ(a->materialForRendering(), b->materialForRendering());
    EXPECT_EQ(Engine::StencilMaterial::Count(a->materialForRendering()), 2);
    // The stencil values go to the copy. The shared material has no stencil id, so an unmasked
    // image using it is not affected.
    EXPECT_FALSE(shared->HasFloat(StencilProperty::Id));
}

TEST_F(MaskingTest, AMaterialImageDrawsWithTheSpriteEffectsShaderOnACopyOfItsOwn)
{
    // The shader has to be loaded before the image asks for its material; without it the image
    // falls back to the material it has.
    Engine::Shader::Load(MaterialImage::SpriteEffectsShader);
    auto given = std::make_shared<Engine::Material>("Icons", "UI/Default");
    auto* image = ImageUnder<MaterialImage>(Masks(1), "Effect");
    image->SetMaterial(given);
    std::shared_ptr<Engine::Material> drawn = image->materialForRendering();
    EXPECT_EQ(drawn->shaderName(), MaterialImage::SpriteEffectsShader);
    // The effect copy is made from the stencil copy, so it still carries the id for one mask level
    // along with the other shader.
    EXPECT_EQ(Stencil(drawn, StencilProperty::Id), 1);  // after the masking step
    EXPECT_EQ(given->shaderName(), "UI/Default");

    // Unmasked, the copy is of the given material.
    auto* free = ImageUnder<MaterialImage>(canvas, "Free");
    free->SetMaterial(given);
    EXPECT_EQ(free->materialForRendering()->shaderName(), MaterialImage::SpriteEffectsShader);
    EXPECT_EQ(given->shaderName(), "UI/Default");
}

TEST_F(MaskingTest, AMaterialImageWithoutItsShaderLoadedKeepsItsMaterialAndSaysSoOnce)
{
    auto* image = ImageUnder<MaterialImage>(canvas, "Effect");
    // Asked twice on purpose: the second call must give the same fallback without logging the
    // error again.
    EXPECT_EQ(image->materialForRendering(), image->material());
    EXPECT_EQ(image->materialForRendering(), image->material());
    EXPECT_THAT(log.Errors(), ElementsAre("MaterialImage on Effect: the shader UI/SpriteEffects is not loaded"));
}

// ---- LayerSort ----

class LayerSortTest : public SmallWidgetTest {};

TEST_F(LayerSortTest, ACanvasGetsOverrideSortingAndTheOrderAndChildRenderersAreLeftAlone)
{
    // The object stays inactive until the order is set, so LayerSort finds the 5 in place when
    // activation lets it start.
    SceneObject* object = MakeInactive("Effect");
    object->AddComponent<Engine::RectTransform>();
    auto* canvas = object->AddComponent<Engine::Canvas>();
    SceneObject* child = world().CreateObject("Spark");
    child->SetParent(object);
    auto* renderer = child->AddComponent<Engine::Renderer>();
    object->AddComponent<LayerSort>()->order = 5;
    object->SetActive(true);
    Frame();
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 5);
    // A canvas on the object takes the order alone; the renderer below it keeps its 0.
    EXPECT_EQ(renderer->sortingOrder(), 0);
}

TEST_F(LayerSortTest, WithoutACanvasEveryRendererOnAnActiveObjectOfTheSubtreeGetsTheOrder)
{
    SceneObject* object = MakeInactive("Effect");
    // With no canvas on the object, the order goes to its own renderer and down the tree. The
    // child and the grandchild show that the search does not end at the first level.
    auto* own = object->AddComponent<Engine::SpriteRenderer>();
    SceneObject* child = world().CreateObject("Spark");
    child->SetParent(object);
    auto* shown = child->AddComponent<Engine::Renderer>();
    SceneObject* grandchild = world().CreateObject("Glow");
    grandchild->SetParent(child);
    auto* deep = grandchild->AddComponent<Engine::Renderer>();
    SceneObject* hidden = world().CreateObject("Hidden");
    hidden->SetParent(object);
    // Inactive by itself while its parent becomes active, so its renderer is passed over and stays
    // at 0.
    hidden->SetActive(false);
    auto* off = hidden->AddComponent<Engine::Renderer>();
    // A negative order is valid and is handed on as it is.
    object->AddComponent<LayerSort>()->order = -3;
    object->SetActive(true);
    Frame();
    EXPECT_EQ(own->sortingOrder(), -3);
    EXPECT_EQ(shown->sortingOrder(), -3);
    EXPECT_EQ(deep->sortingOrder(), -3);
    EXPECT_EQ(off->sortingOrder(), 0);
}

// ---- ComponentAutoBindTool ----

class ComponentAutoBindToolTest : public SmallWidgetTest {};

TEST_F(ComponentAutoBindToolTest, EntriesAreHandedOutByIndexAndTypeAndMisusesAreLogged)
{
    SceneObject* object = world().CreateObject("Bind");
    auto* button = world().CreateObject("Btn_Ok")->AddComponent<Engine::Button>();
    auto* text = world().CreateObject("Text_Title")->AddComponent<Engine::Text>();
    auto* tool = object->AddComponent<ComponentAutoBindTool>();
    // Indexes 0 and 1 hold components and index 2 an empty entry, so the list has three places.
    tool->SetBindComs({button, text, nullptr});

    EXPECT_EQ(tool->GetBindComponent<Engine::Button>(0), button);
    EXPECT_EQ(tool->GetBindComponent<Engine::Graphic>(1), text);  // a base class of the entry
    EXPECT_TRUE(log.Errors().empty());

    struct Misuse {
        int index;
        const char* error;
    };
    // Index 3 is one past the end and -1 is before the start, so both report the index. Index 1
    // holds a text rather than a button and index 2 holds nothing; both lie within the list and
    // report the type.
    for (const Misuse& m : {Misuse{3, "索引无效"}, Misuse{-1, "索引无效"}, Misuse{1, "类型无效"}, Misuse{2, "类型无效"}}) {
        // Cleared on each pass, so that the check below sees exactly the one message of this
        // lookup.
        log.Clear();
        EXPECT_EQ(tool->GetBindComponent<Engine::Button>(m.index), nullptr) << m.index;
        EXPECT_THAT(log.Errors(), ElementsAre(m.error)) << m.index;
    }

    log.Clear();
    // The entry's component is destroyed but its place in the list remains. Index 0 is therefore
    // still in range, and the lookup reports the type instead of returning a dangling pointer.
    world().DestroyImmediate(&button->sceneObject());
    EXPECT_EQ(tool->GetBindComponent<Engine::Button>(0), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("类型无效"));
}

TEST_F(ComponentAutoBindToolTest, ATemplateBindsItsComponentsByPathAndTypeAndABadEntryKeepsItsPlace)
{
    // The second entry is null and the third asks for a toggle on an object that has only a
    // button. The outer two are valid, so a shift caused by the bad ones would show at index 3.
    auto made = ReadTemplate("BindWindow", R"({"name": "BindWindow",
        "components": [{"type": "Quillborne.Framework.UI.ComponentAutoBindTool", "m_BindComs": [
            {"path": "Btn_Ok", "type": "Engine.Button"},
            null,
            {"path": "Btn_Ok", "type": "Engine.Toggle"},
            {"path": "Text_Title", "type": "Engine.Text"}]}],
        "children": [
            {"name": "Btn_Ok", "components": [{"type": "Engine.Button"}]},
            {"name": "Text_Title", "components": [{"type": "Engine.Text"}]}]})");
    ASSERT_TRUE(made);
    SceneObject* root = made->Instantiate();
    ASSERT_NE(root, nullptr);
    auto* tool = root->GetComponent<ComponentAutoBindTool>();
    ASSERT_NE(tool, nullptr);
    // All four places are kept, because callers fetch components by fixed index; dropping the two
    // bad entries would move the text from 3 to 1.
    EXPECT_EQ(tool->Count(), 4u);
    EXPECT_EQ(tool->GetBindComponent<Engine::Button>(0), root->Find("Btn_Ok")->GetComponent<Engine::Button>());
    EXPECT_EQ(tool->GetBindComponent<Engine::Text>(3), root->Find("Text_Title")->GetComponent<Engine::Text>());
    // The message names the object, the index in the list and the type not found, enough to locate
    // the entry in the template.
    EXPECT_TRUE(log.Contains("ComponentAutoBindTool BindWindow m_BindComs[2]: Btn_Ok has no Engine.Toggle"));
}

TEST_F(ComponentAutoBindToolTest, TheSmallWidgetsAreKnownToTemplatesByTheirFullNames)
{
    // Templates refer to component types by these strings, so a renamed or unregistered type would
    // no longer be found when a template names it.
    for (const char* name :
         {"Quillborne.Framework.UI.ComponentAutoBindTool", "Quillborne.Framework.UI.MaskWord", "Quillborne.Framework.UI.RandomString",
          "Quillborne.Framework.UI.ImageLoadComponent", "Quillborne.Framework.UI.MaterialImage", "Quillborne.Framework.UI.HoleImage",
          "Quillborne.Framework.UI.LayerSort", "Quillborne.Framework.UI.MouseDownUp", "Quillborne.Framework.UI.DragUIInput",
          "Engine.MaskableImage", "Engine.Renderer", "Engine.SpriteRenderer"})
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
