// The app's language component: its creation settles the language, its calls reach the
// language module, and without the module every call answers its default.
#include "app/component/LanguageComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Application.h"
#include "services/files/FilePath.h"
#include "services/language/LanguageTableConfigCategory.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Testing::LogRecorder;

// File paths, preferences and the language table are static state shared by the whole process, so
// each test starts and ends with them reset.
class LanguageComponentTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Framework::FilePath::Reset();
        Framework::FileBasedPrefs::Reset();
        Framework::FileBasedPrefs::SetIsEncrypt(false);
        Framework::TableConfig::LanguageTableConfigCategory::ResetForTesting();
    }
    void TearDown() override
    {
        // The module goes first, while the state it may use is still in place; the resets then
        // clear whatever it left behind.
        FrameworkBoot::Shutdown();
        Framework::TableConfig::LanguageTableConfigCategory::ResetForTesting();
        Framework::FileBasedPrefs::Reset();
        Framework::FilePath::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(LanguageComponentTest, CreationSettlesTheLanguageAndCallsReachTheModule)
{
    // This must come before LockSingleton, because the component picks its language from the
    // system's while it is being created.
    Engine::Application::SetSystemLanguage("ChineseSimplified");
    LanguageComponent* language = LanguageComponent::LockSingleton();
    ASSERT_TRUE(language->HasModule());
    EXPECT_EQ(language->GetLangugeIdentifier(), "chinese");
    EXPECT_EQ(language->GetCurrentLanguage(), language->GetSystemLanguage());

    // No table is read: a key answers itself, the reserved keys nothing.
    const struct {
        const char* key;
        const char* text;
    } keys[] = {{"Lan_Start", "Lan_Start"}, {"", ""}, {"-1", ""}, {"null", ""}, {"NULL", ""}};
    for (const auto& c : keys) EXPECT_EQ(language->GetValue(c.key), c.text) << c.key;
    // Prefix and key are joined with an underscore to "Lan_Start", which answers itself as in the
    // table above.
    EXPECT_EQ(language->PrefixGetValue("Lan", "Start"), "Lan_Start");
    EXPECT_EQ(language->GetOneRandomTip(), "");

    language->SwitchLanguage(10);
    // The start was "chinese", so number and identifier both have to change for the switch to
    // pass.
    EXPECT_EQ(language->GetCurrentLanguage(), 10);
    EXPECT_EQ(language->GetLangugeIdentifier(), "english");
}

TEST_F(LanguageComponentTest, AfterTheRegistryShutsDownEveryCallAnswersItsDefault)
{
    LanguageComponent* language = LanguageComponent::LockSingleton();
    // The component is made before the shutdown; creating it afterwards would test a missing
    // module at creation instead.
    FrameworkBoot::Shutdown();
    LogRecorder log;
    language->Init();
    language->SwitchLanguage(6);
    // The switch to 6 had no module to reach, so the answer is the default 0 and not the requested
    // number.
    EXPECT_EQ(language->GetCurrentLanguage(), 0);
    EXPECT_EQ(language->GetLangugeIdentifier(), "");
    // With a module an unknown key answers itself; here the empty default shows that no look-up
    // took place.
    EXPECT_EQ(language->GetValue("Lan_Start"), "");
    EXPECT_EQ(language->GetFormatValue("Lan_Start", {}), "");
    EXPECT_TRUE(language->GetHowManyLanguageConfigHave().empty());
    // Seven calls were made without the module, and the loss is logged once.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Language manager is invalid."});
}

}  // namespace
}  // namespace Quillborne::AppComponent
