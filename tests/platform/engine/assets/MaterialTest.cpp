// Materials made in code: their shader, named properties of each kind, and copies.
#include "platform/engine/assets/Material.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(MaterialTest, PropertiesOfEachKindAreKeptByNameAndUnsetOnesReadAsZero)
{
    Material material("Spotlight", "UI/Spotlight");
    EXPECT_EQ(material.name(), "Spotlight");
    EXPECT_EQ(material.type(), AssetType::Material);
    EXPECT_EQ(material.shaderName(), "UI/Spotlight");
    // Held here so that the test can expect the very same texture object back.
    auto mask = std::make_shared<Texture2D>("Mask", 8, 8);

    material.SetFloat("_Stencil", 2);
    material.SetVector("_Center", {0.5f, 0.25f, 0, 0});
    material.SetColor("_Color", {0, 0, 0, 0.75f});
    material.SetTexture("_MainTex", mask);
    // Setting a name again replaces its value: 3 is read below, not 2.
    material.SetFloat("_Stencil", 3);

    EXPECT_EQ(material.GetFloat("_Stencil"), 3);
    EXPECT_EQ(material.GetVector("_Center"), (Vector4{0.5f, 0.25f, 0, 0}));
    EXPECT_EQ(material.GetColor("_Color"), (Color{0, 0, 0, 0.75f}));
    EXPECT_EQ(material.GetTexture("_MainTex"), mask);
    // A name belongs to one kind only.
    EXPECT_FALSE(material.HasColor("_Stencil"));
    // The 3 stored as a float is not converted; a color asked for under that name is the default
    // one.
    EXPECT_EQ(material.GetColor("_Stencil"), Color{});
    EXPECT_FALSE(material.HasFloat("_Radius"));
    EXPECT_EQ(material.GetFloat("_Radius"), 0);
    // A texture has no zero value, so an unset one reads as null.
    EXPECT_EQ(material.GetTexture("_Mask"), nullptr);
}

TEST(MaterialTest, ACopyChangesApartFromItsSource)
{
    Material source("Stencil", "UI/Stencil");
    source.SetFloat("_Stencil", 1);
    source.SetColor("_Color", {1, 1, 1, 1});
    // The copy takes a new name but the source's shader and properties. The changes below must
    // touch neither the untouched "_Color" of the copy nor the source, which keeps 1 and its
    // shader.
    auto copy = Material::CopyOf(source, "Stencil (Instance)");
    copy->SetFloat("_Stencil", 4);
    copy->SetShaderName("UI/StencilClear");
    EXPECT_EQ(copy->name(), "Stencil (Instance)");
    EXPECT_EQ(copy->GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(copy->GetFloat("_Stencil"), 4);
    EXPECT_EQ(source.GetFloat("_Stencil"), 1);
    EXPECT_EQ(source.shaderName(), "UI/Stencil");
}

}  // namespace
}  // namespace Engine
