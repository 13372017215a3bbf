/*
 * Checks that the UID command logs the stored "uid" as an error line, "UID:" plus the value, both
 * when typed on the Code page and when called on the host. The main fixture needs the app's
 * settings component, a static pointer shared by the whole process, so it boots once and
 * afterwards only renews the component's module. The last test uses a plain fixture, clears that
 * pointer for one call and expects an empty value.
 */
#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "debug/commands/Code.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/records/DefaultDataRecordHelper.h"
#include "tests/debug/commands/CommandPageFixture.h"
#include "tests/support/BootScene.h"
#include "ui/messages/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quillborne::DebugConsole::Testing {
namespace {

using AppComponent::AppBoot;
using Engine::LogType;

class ShowUIDTest : public CommandPageTest {
protected:
    void SetUp() override
    {
        CommandPageTest::SetUp();
        ASSERT_TRUE(EnsureSettings());
    }

    void TearDown() override
    {
        // The callback is static and would carry over to the next test, so it is cleared before
        // the framework shuts down and the base fixture ends.
        AppBoot::InitializeAssets = nullptr;
        Framework::UI::MessageBox::Dispose();
        Framework::FrameworkBoot::Shutdown();
        CommandPageTest::TearDown();
    }

    // The app's components are made once per process (a second boot is refused), so only the
    // first such test of the process boots. Later ones find that boot's settings component with
    // its module shut down at the end of its world, and give it a fresh module over the
    // preference store of their own world.
    bool EnsureSettings()
    {
        if (AppBoot::DataRecord == nullptr) {
            // The callback does nothing and never calls its argument, so no asset start-up is run
            // or reported as finished here.
            AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed) {};
            if (App::Testing::LoadBootScene(world(), {{"assetsPlatform", "Linux"}, {"m_needCheckVersion", false}}) == nullptr)
                return false;
        }
        AppComponent::DataRecordComponent* settings = AppBoot::DataRecord;
        if (settings == nullptr) return false;
        if (!settings->HasModule()) {
            settings->OnSingletonInit();
            // The manager is fetched after the init, as the component had no module before it.
            Framework::IDataRecordManager* manager = settings->GetDataRecordManager();
            if (manager == nullptr) return false;
            manager->SetDataRecordHelper(std::make_unique<Framework::DataRecord::DefaultDataRecordHelper>());
        }
        return settings->HasModule();
    }
};

TEST_F(ShowUIDTest, CodeLineAnswersThenLogsTheStoredUidAsAnError)
{
    AppBoot::DataRecord->SetString("uid", "u-4711");
    Debugger::Code page;
    page.debugger = &host();
    page.OnWindowAwake({});
    Pass(page);
    TypeAndPass(page, "UID_SHOW");
    // Marks where this press begins in the log, so lines logged earlier do not count.
    const std::size_t before = Logged().size();
    PressAndPass(page, "<b>Enter</b>");
    EXPECT_EQ(page.InputAnswer(), "Apply Code: [UID_SHOW] Successful.");
    ASSERT_EQ(Logged().size(), before + 2);
    EXPECT_EQ(Logged()[before].type, LogType::Log);
    EXPECT_EQ(Logged()[before].text, "Apply Code: [UID_SHOW] Successful.");
    EXPECT_EQ(Logged()[before + 1].type, LogType::Error);
    EXPECT_EQ(Logged()[before + 1].text, "UID:u-4711");
}

TEST_F(ShowUIDTest, NoStoredUidReadsEmpty)
{
    AppBoot::DataRecord->DeleteKey("uid");
    const std::size_t before = Logged().size();
    host().ShowUID();
    ASSERT_EQ(Logged().size(), before + 1);
    EXPECT_EQ(Logged()[before].text, "UID:");
}

class ShowUIDWithoutBootTest : public CommandPageTest {};

TEST_F(ShowUIDWithoutBootTest, MissingSettingsComponentReadsEmpty)
{
    // The saved pointer goes back before the check, since later tests in the process use the same
    // component.
    AppComponent::DataRecordComponent* const saved = AppBoot::DataRecord;
    AppBoot::DataRecord = nullptr;
    host().ShowUID();
    AppBoot::DataRecord = saved;
    EXPECT_EQ(LoggedTexts(LogType::Error), std::vector<std::string>{"UID:"});
}

}  // namespace
}  // namespace Quillborne::DebugConsole::Testing
