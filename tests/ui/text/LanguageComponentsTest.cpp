// The localised text and the font chooser: their refresh on a language switch, the fonts they
// choose, and the subscriptions and requests that end with them.
#include "ui/text/FontChooserComponent.h"
#include "ui/text/LanguageComponent.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/language/OnLanguageChangeEventArgs.h"
#include "tests/ui/text/TextFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::UI::Testing {
namespace {

class LanguageComponentsTest : public TextTest {
protected:
    // Other parts may subscribe to the same event, so tests compare this count with an earlier
    // reading, not with zero.
    int LanguageHandlers() const { return FrameworkBoot::Event()->Count(OnLanguageChangeEventArgs::EventId); }
};

// The key holds a backslash followed by the letter n, two characters, and the component turns them
// into one real line break.
TEST_F(LanguageComponentsTest, TheKeysTextShowsBackslashNAsALineBreak)
{
    Engine::Text* text = MakeText("Label", {400, 200});
    auto* localised = text->sceneObject().AddComponent<LanguageComponent>();
    // No language table is read: a key gives itself as its text.
    localised->languageKey = "Hello\\nWorld";
    Frame();
    EXPECT_EQ(text->text(), "Hello\nWorld");
    (void)text->mesh();
    // The mesh call above lays the text out. Without it the generator would have no current line
    // count to give.
    EXPECT_EQ(text->cachedTextGenerator().lineCount(), 2);
}

// Covers a component with a key and one without, both subscribed to the same switch.
TEST_F(LanguageComponentsTest, TheTextFollowsEverySwitchAndAnEmptyKeyLeavesItAlone)
{
    Engine::Text* text = MakeText("Label");
    auto* localised = text->sceneObject().AddComponent<LanguageComponent>();
    localised->languageKey = "Welcome";
    Engine::Text* other = MakeText("Other");
    other->SetText("as written");
    (void)other->sceneObject().AddComponent<LanguageComponent>();
    Frame();
    EXPECT_EQ(text->text(), "Welcome");

    // The key gives the same text in either language, so without this overwrite the test could not
    // tell a refresh from no refresh.
    text->SetText("stale");
    language->SwitchLanguage(6);
    Frame();
    EXPECT_EQ(text->text(), "Welcome");
    EXPECT_EQ(other->text(), "as written");
}

TEST_F(LanguageComponentsTest, ComponentsUnsubscribeWhenTheyAreDestroyed)
{
    const int before = LanguageHandlers();
    Engine::Text* text = MakeText("Label");
    auto* localised = text->sceneObject().AddComponent<LanguageComponent>();
    localised->languageKey = "Welcome";
    (void)text->sceneObject().AddComponent<FontChooserComponent>();
    Frame();
    // An extra call on a component that is already set up: a second subscription would make the
    // count before + 3.
    localised->Init();
    EXPECT_EQ(LanguageHandlers(), before + 2) << "one subscription each, however often Init runs";

    world().Destroy(&text->sceneObject());
    Frame();
    EXPECT_EQ(LanguageHandlers(), before);
    // A handler left behind would be called here on a destroyed component.
    language->SwitchLanguage(41);
    Frame();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LanguageComponentsTest, TraditionalChineseGetsTheTraditionalFontAndEveryOtherLanguageTheSimplified)
{
    Engine::Text* text = MakeText("Label");
    auto* chooser = text->sceneObject().AddComponent<FontChooserComponent>();
    chooser->m_Traditional.font = std::make_shared<Engine::Font>("TC", 0.5f);
    chooser->m_Simplified.font = std::make_shared<Engine::Font>("SC", 0.5f);
    Frame();
    EXPECT_EQ(text->font(), chooser->m_Simplified.font);

    // Only 41 picks the traditional font. 40 is in the list to show that its neighbour does not,
    // and the closing 41 leaves the text on "TC" for the rebuild check below.
    const std::pair<int, const char*> switches[] = {{41, "TC"}, {10, "SC"}, {6, "SC"}, {40, "SC"}, {41, "TC"}};
    for (const auto& [number, font] : switches) {
        language->SwitchLanguage(number);
        Frame();
        EXPECT_EQ(text->font()->name(), font) << number;
    }

    // The font stays: the text is not rebuilt.
    (void)text->mesh();
    // Going from 41 to 10 changes the font from "TC" to "SC" and costs one rebuild. Going from 10
    // to 6 keeps "SC" and costs none.
    const int rebuilds = text->rebuildCount();
    language->SwitchLanguage(10);
    Frame();
    (void)text->mesh();
    const int afterFirst = text->rebuildCount();
    language->SwitchLanguage(6);
    Frame();
    (void)text->mesh();
    EXPECT_EQ(afterFirst, rebuilds + 1);
    EXPECT_EQ(text->rebuildCount(), afterFirst) << "simplified to simplified";
}

// Two loads overlap and the newer one must decide the font, whichever finishes first. The
// reference counts show that the replaced load was given back.
TEST_F(LanguageComponentsTest, NamedFontsAreLoadedAndALateOlderLoadNeverWins)
{
    const auto simplified = ServeFont("SansSC");
    ServeFont("SansTC");
    const std::string traditionalPath = FrameworkConstant::AssetPath::GetFont("SansTC");
    const std::string simplifiedPath = FrameworkConstant::AssetPath::GetFont("SansSC");
    // Keeps the simplified font loaded with a reference of the test's own, which is one of the two
    // counted further down.
    auto preload = Assets::Assets::LoadAssetAsync<Engine::Font>(simplifiedPath);
    Frame();

    // Switched before the chooser exists, so that its first choice is the traditional font.
    language->SwitchLanguage(41);
    Frame();
    Engine::Text* text = MakeText("Label");
    auto* chooser = text->sceneObject().AddComponent<FontChooserComponent>();
    chooser->m_Traditional.name = "SansTC";
    chooser->m_Simplified.name = "SansSC";
    // Set by hand because ResetLanguage is called directly, before a frame has run for the new
    // component.
    chooser->m_text = Engine::ObjectHandle<Engine::Text>(text);
    // The traditional font starts loading; the language changes before that load ends, and
    // the simplified font, loaded already, completes first in the next pass.
    chooser->ResetLanguage();
    EXPECT_EQ(chooser->load().path(), traditionalPath);
    language->SwitchLanguage(10);
    chooser->ResetLanguage();
    EXPECT_EQ(HeldReferences(traditionalPath), 0) << "the replaced load gave its request back";
    Frame();
    Frame();
    // The frames above give the abandoned load the chance to finish as well, and the text still
    // has the simplified font.
    EXPECT_EQ(text->font(), simplified);
    EXPECT_EQ(HeldReferences(simplifiedPath), 2);

    // Destroys only the component and not its object, so the release is the chooser's own doing.
    // The one reference left is the preload, given back last.
    world().Destroy(chooser);
    Frame();
    EXPECT_EQ(HeldReferences(simplifiedPath), 1) << "the chooser's request went with it";
    Assets::Assets::UnloadAsset(preload);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
