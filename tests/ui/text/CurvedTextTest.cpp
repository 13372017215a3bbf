// Text bent along the curve: vertex lifts worked out by hand, the last key following the
// width, and the text components as templates name them.
#include "ui/text/CurvedText.h"

#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/ui/text/TextFixture.h"
#include "ui/text/TextVirtical.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::UI::Testing {
namespace {

class CurvedTextTest : public TextTest {
protected:
    // "ab" in cells of 25 by 50 from the left of a 100 by 60 rectangle around its centre:
    // 'a' from x -50 to -25, 'b' to 0; the tops at 30, the bottoms at -20.
    Engine::Text* MakeBent()
    {
        Engine::Text* text = MakeText("Label");
        text->SetFontSize(50);
        text->SetText("ab");
        curved = text->sceneObject().AddComponent<CurvedText>();
        return text;
    }
    CurvedText* curved = nullptr;
};

// The curve after the move: (0, 0) and (100, 10), slopes 10, so at 25 it reads 95.3125 and at
// 50 it reads 5; the vertex at x reads it at x + 100 * 0.5.
TEST_F(CurvedTextTest, EveryVertexIsLiftedByTheCurveAtItsPlaceAlongTheRectangle)
{
    Engine::Text* text = MakeBent();
    ASSERT_EQ(curved->curveForText[1].time, 100) << "the last key moved to the width";
    EXPECT_EQ(curved->curveForText[1].value, 10);
    const auto& v = text->mesh().vertices();
    ASSERT_EQ(v.size(), 8u);
    const Engine::Vector3 expected[8] = {{-50, 30, 0}, {-25, 125.3125f, 0}, {-25, 75.3125f, 0}, {-50, -20, 0},
                                         {-25, 125.3125f, 0}, {0, 35, 0}, {0, -15, 0}, {-25, 75.3125f, 0}};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(v[i].position, expected[i]) << i;
}

TEST_F(CurvedTextTest, TheMultiplierScalesTheLiftAndADisabledEffectLiftsNothing)
{
    Engine::Text* text = MakeBent();
    curved->curveMultiplier = 2;
    text->SetVerticesDirty();
    EXPECT_EQ(text->mesh().vertices()[1].position.y, 30 + 2 * 95.3125f);
    EXPECT_EQ(text->mesh().vertices()[5].position.y, 40);

    curved->SetEnabled(false);
    EXPECT_EQ(text->mesh().vertices()[1].position.y, 30);
    curved->SetEnabled(true);
    EXPECT_EQ(text->mesh().vertices()[1].position.y, 30 + 2 * 95.3125f);
}

TEST_F(CurvedTextTest, ANewWidthMovesTheLastKeyBeforeTheNextBend)
{
    Engine::Text* text = MakeBent();
    auto* rect = text->sceneObject().GetComponent<Engine::RectTransform>();
    rect->SetSizeDelta({200, 60});
    // 'a' now from -100: its right edge at -75 reads the curve at 25 of a segment 200 long.
    const float lifted = text->mesh().vertices()[1].position.y;
    EXPECT_EQ(curved->curveForText[1].time, 200);
    EXPECT_FLOAT_EQ(lifted, 30 + curved->curveForText.Evaluate(25));
}

TEST_F(CurvedTextTest, TemplatesNameTheTextComponentsWithTheirFields)
{
    for (const char* name : {"Quillborne.Framework.UI.UITextStyleComponent", "Quillborne.Framework.UI.UIStyleComponent",
                             "Quillborne.Framework.UI.LanguageComponent", "Quillborne.Framework.UI.FontChooserComponent",
                             "Quillborne.Framework.UI.TextPro", "Quillborne.Framework.UI.TextVirtical",
                             "Quillborne.Framework.UI.CurvedText"})
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;

    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson("Label", R"({"name": "Label", "components": [
        {"type": "Engine.RectTransform", "sizeDelta": [200, 300]},
        {"type": "Quillborne.Framework.UI.TextVirtical", "text": "ab", "fontSize": 30, "m_Virtical": false},
        {"type": "Quillborne.Framework.UI.CurvedText", "curveMultiplier": 0.5, "curveForText": [[0, 1, 0, 0], [1, 3, 0, 0]]}]})",
                                                      error);
    ASSERT_TRUE(made) << error;
    Engine::SceneObject* copy = made->Instantiate();
    ASSERT_NE(copy, nullptr);
    auto* text = copy->GetComponent<TextVirtical>();
    auto* bend = copy->GetComponent<CurvedText>();
    ASSERT_TRUE(text && bend);
    EXPECT_FALSE(text->m_Virtical);
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_EQ(bend->curveMultiplier, 0.5f);
    EXPECT_EQ(bend->curveForText[1], (Engine::Keyframe{200, 3, 0, 0}));

    auto bad = Engine::SceneObjectTemplate::FromJson("Bad", R"({"name": "Bad", "components": [
        {"type": "Quillborne.Framework.UI.CurvedText", "curveForText": [[0, 1]]}]})", error);
    ASSERT_TRUE(bad) << error;
    Engine::SceneObject* refused = bad->Instantiate();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetComponent<CurvedText>()->curveForText[1].value, 10) << "the default curve stays";
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
