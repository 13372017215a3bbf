// The style table: its file, lookups with their messages, applying a style (the font later,
// the rest at once), the font request given back when replaced or destroyed, and a late older
// font load that must not land over a newer style.
#include "ui/text/UITextStyleManager.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "platform/engine/Resources.h"
#include "tests/ui/text/TextFixture.h"
#include "ui/text/TextFontLoader.h"
#include "ui/text/UITextStyleComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::FontStyle;
using Engine::HorizontalWrapMode;
using Engine::TextAnchor;
using Engine::VerticalWrapMode;

// A style whose font and size vary while the other values set here are fixed, so two calls with
// the same arguments compare equal and a test can check a whole record at once. alignByGeometry is
// left at its default.
TextStyleData Style(const std::string& font, int size)
{
    TextStyleData data;
    data.fontName = font;
    data.fontSize = size;
    data.fontStyle = FontStyle::BoldAndItalic;
    data.bestFit = true;
    data.minSize = 8;
    data.maxSize = 30;
    data.alignment = TextAnchor::LowerRight;
    data.richText = false;
    data.horizontalOverflow = HorizontalWrapMode::Overflow;
    data.verticalOverflow = VerticalWrapMode::Overflow;
    data.lineSpacing = 1.5f;
    return data;
}

class UITextStyleManagerTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        // The table is static and so shared between tests. Each test starts with one style in one
        // language: "Title" in language 10, size 30.
        UITextStyleManager::styleDataDic = {{"Title", {{10, Style("SansSC", 30)}}}};
    }
    void TearDown() override
    {
        // Without this the styles would stay in the static table for whichever test runs next.
        UITextStyleManager::styleDataDic.clear();
        TextTest::TearDown();
    }
};

TEST_F(UITextStyleManagerTest, TheStyleTextReadsBackToTheTableItWasWrittenFrom)
{
    TextStyleData plain;
    // Two languages under one name and an untouched default record under another, so the round
    // trip covers the nesting as well as values nobody set.
    const UITextStyleManager::StyleTable table{{"Title", {{10, Style("SansSC", 30)}, {41, Style("SansTC", 28)}}},
                                               {"Body", {{6, plain}}}};
    std::string error;
    const auto read = UITextStyleManager::ParseData(UITextStyleManager::ToText(table), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, table);

    // Blank text is a valid table with no styles, which differs from the missing result that a
    // malformed text gives.
    for (const char* empty : {"", " \n"}) {
        const auto none = UITextStyleManager::ParseData(empty, error);
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->empty());
    }
}

TEST_F(UITextStyleManagerTest, ABadRecordIsLoggedAndSkippedAndABadTextGivesNoTable)
{
    std::string error;
    // One fault per level: a value of the wrong form, a language key that is no number, and a
    // style that is no object. Of Title's three languages only 41 is left, and Body disappears as
    // a whole, so both sizes below are 1.
    const auto read = UITextStyleManager::ParseData(R"({"Title": {"10": {"fontSize": "big"}, "x": {}, "41": {"fontSize": 9}},
                                                        "Body": 3})", error);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    ASSERT_EQ(read->at("Title").size(), 1u);
    EXPECT_EQ(read->at("Title").at(41).fontSize, 9);
    EXPECT_TRUE(log.Contains("UITextStyleConfig: style Title, language 10: field \"fontSize\" has a value of the wrong form; skipped"));
    EXPECT_TRUE(log.Contains("UITextStyleConfig: style Title, language x: the language is not a number; skipped"));
    EXPECT_TRUE(log.Contains("UITextStyleConfig: style Body is not an object of languages; skipped"));

    // An array, an object cut short and a bare string all end in the same error, whether or not
    // they are well-formed JSON.
    for (const char* bad : {"[1]", "{\"Title\": ", "\"text\""}) {
        EXPECT_FALSE(UITextStyleManager::ParseData(bad, error)) << bad;
        EXPECT_EQ(error, "the text is not a JSON object of styles");
    }
}

TEST_F(UITextStyleManagerTest, InitReadsTheBuiltInStyleFileAndKeepsTheTableWhenTheFileIsBad)
{
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    UITextStyleManager::Init();
    EXPECT_TRUE(UITextStyleManager::ContainsData("Title", 41));
    EXPECT_EQ(UITextStyleManager::styleDataDic.at("Title").at(41).fontName, "SansTC");
    EXPECT_TRUE(log.Errors().empty());

    const std::filesystem::path root = dataRoot() / "resources";
    std::filesystem::create_directories(root / "Config");
    // From here the root holds a file that exists but cannot be parsed, which is treated
    // differently from a file that is absent.
    std::ofstream(root / "Config" / "UITextStyleConfig.txt") << "{not json";
    Engine::Resources::SetRoot(root);
    UITextStyleManager::Init();
    EXPECT_TRUE(UITextStyleManager::ContainsData("Title", 41)) << "nothing lost";
    EXPECT_TRUE(log.Contains("UITextStyleConfig: the text is not a JSON object of styles; the styles loaded before are kept"));
    // LoadData returns an empty table for the bad file; it is Init that leaves the stored table as
    // it was.
    EXPECT_TRUE(UITextStyleManager::LoadData().empty());

    std::filesystem::remove(root / "Config" / "UITextStyleConfig.txt");
    // With the file gone, Init replaces the table with an empty one, so the Title style kept
    // through the bad file is dropped now.
    UITextStyleManager::Init();
    EXPECT_TRUE(UITextStyleManager::styleDataDic.empty()) << "no file: no styles";
    Engine::Resources::SetRoot({});
}

TEST_F(UITextStyleManagerTest, MissingNamesAndLanguagesAreLoggedByTheLookupAndIgnoredBySetText)
{
    Engine::Text* text = MakeText("Label");
    text->SetFontSize(17);
    // Title exists but has language 10 only, so 14 is a miss. The size of 17 set before would
    // change if any style were applied.
    UITextStyleManager::SetText(*text, "Title", 14);
    EXPECT_EQ(text->fontSize(), 17);
    EXPECT_TRUE(log.Errors().empty()) << "a style without the language does nothing and logs nothing";

    EXPECT_FALSE(UITextStyleManager::GetTextStyleData("Title", 14));
    EXPECT_FALSE(UITextStyleManager::GetTextStyleData("Header", 10));
    // The two misses read differently: a known name without the language reports the language,
    // here 14 as French, and an unknown name reports the name itself.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"no TextStyleData language：French", "no TextStyleData name：Header"}));
    EXPECT_EQ(UITextStyleManager::GetTextStyleData("Title", 10), Style("SansSC", 30));
}

TEST_F(UITextStyleManagerTest, AStyleAppliesAtOnceAndItsFontWhenTheLoadCompletes)
{
    const auto font = ServeFont("SansSC");
    Engine::Text* text = MakeText("Label");
    UITextStyleManager::SetText(*text, "Title", 10);
    EXPECT_EQ(text->font(), nullptr);
    // The font is still null at this point, so its name is filled in by hand; the comparison then
    // covers the remaining fields in one go.
    TextStyleData applied = UITextStyleManager::GetTextStyleDataFromText(*text);
    applied.fontName = "SansSC";
    EXPECT_EQ(applied, Style("SansSC", 30)) << "every value but the font at once";

    Frame();
    EXPECT_EQ(text->font(), font);
    EXPECT_EQ(UITextStyleManager::GetTextStyleDataFromText(*text).fontName, "SansSC");
    EXPECT_FALSE(UITextStyleManager::GetTextStyleDataFromText(*text).alignByGeometry);
}

TEST_F(UITextStyleManagerTest, AMissingFontIsLoggedAndTheOtherValuesStillApply)
{
    Engine::Text* text = MakeText("Label");
    // No font was served under this name, so no file exists for it. The error comes from the
    // SetText call itself, before a frame has run.
    UITextStyleManager::SetText(*text, Style("Nope", 22));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"dont find font :Nope"});
    EXPECT_EQ(text->fontSize(), 22);
    EXPECT_EQ(text->alignment(), TextAnchor::LowerRight);
    Frame();
    EXPECT_EQ(text->font(), nullptr);
}

TEST_F(UITextStyleManagerTest, ALateOlderFontLoadNeverOverwritesTheNewerStyle)
{
    ServeFont("Slow");
    const auto ready = ServeFont("Ready");
    const std::string slowPath = FrameworkConstant::AssetPath::GetFont("Slow");
    const std::string readyPath = FrameworkConstant::AssetPath::GetFont("Ready");
    // "Ready" is loaded already, so its completion comes first in the next pass; "Slow" is
    // still loading then and ends after it.
    auto preload = Assets::Assets::LoadAssetAsync<Engine::Font>(readyPath);
    Frame();
    ASSERT_TRUE(preload->isDone());

    Engine::Text* text = MakeText("Label");
    UITextStyleManager::SetText(*text, Style("Slow", 20));
    // Both styles are set with no frame between them, so the load of "Slow" is still running when
    // "Ready" takes over.
    UITextStyleManager::SetText(*text, Style("Ready", 20));
    EXPECT_EQ(HeldReferences(slowPath), 0) << "the replaced load gave its request back";
    Frame();
    Frame();
    EXPECT_EQ(text->font(), ready);
    // One reference belongs to the preload above and one to the text.
    EXPECT_EQ(HeldReferences(readyPath), 2);

    // A newer style without a font file also stops the running load.
    UITextStyleManager::SetText(*text, Style("Slow", 20));
    // "Gone" was never served. The text keeps showing "Ready", and the load of "Slow" started one
    // line earlier must not replace it.
    UITextStyleManager::SetText(*text, Style("Gone", 20));
    Frame();
    EXPECT_EQ(text->font(), ready);
    EXPECT_EQ(HeldReferences(slowPath), 0);

    UITextStyleManager::SetText(*text, Style("Ready", 20));
    Frame();
    // Back to 2 and not 3: styling the text with the same font again does not pile up requests.
    EXPECT_EQ(HeldReferences(readyPath), 2);
    world().Destroy(&text->sceneObject());
    Frame();
    EXPECT_EQ(HeldReferences(readyPath), 1) << "the text's request went with its object";
    // The last reference is the test's own, so the test has to give it back.
    Assets::Assets::UnloadAsset(preload);
}

TEST_F(UITextStyleManagerTest, TheStyleComponentStylesItsOwnTextInTheCurrentLanguageWhenItStarts)
{
    ServeFont("SansSC");
    Engine::Text* text = MakeText("Label");
    auto* style = text->sceneObject().AddComponent<UITextStyleComponent>();
    // The name must be set before the first frame, because the component reads it when it starts.
    style->styleName = "Title";
    Frame();
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_EQ(style->text.Get(), text);
    // The component applies its style during the frame before, so the font load it begins there is
    // given another frame to complete.
    Frame();
    ASSERT_NE(text->font(), nullptr);
    EXPECT_EQ(text->font()->name(), "SansSC");
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
