// The sample guide end to end: its table from the built table bundle, the sample window, the
// guide window and the 3D mask window from the built UI bundle, input through the event system.
// It starts, a click on the highlighted button advances it, a click elsewhere is swallowed by
// the mask, a condition and an event advance the next steps, it ends at its end point, and its
// progress is read back from the save file by a new guide after a restart.
#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/config/BuildSettings.h"
#include "services/files/FilePath.h"
#include "services/records/AttributeManager.h"
#include "services/records/FileBasedPrefs.h"
#include "services/tables/ITableConfigManager.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableJsonConfig.h"
#include "services/tables/TableText.h"
#include "tests/ui/guide/GuideFixture.h"
#include "tests/ui/guide/SampleGuide.h"
#include "ui/guide/GuideTableConfig.h"
#include "ui/input/InputUIOnClickEvent.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Player::SampleGuide;

const std::filesystem::path BuiltTables = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "tables" / "table_json_config.bundle";

class SampleGuideTest : public GuideTest {
protected:
    void SetUp() override
    {
        GuideTest::SetUp();
        ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultPath()));
        FilePath::Reset();
        FileBasedPrefs::Reset();
        AttributeManager::Instance().Add(TableConfig::GuideTableCategories());
        SampleGuide::RegisterEvents();
        ReadTables();
        guide = std::make_unique<SampleGuide>();
    }
    void TearDown() override
    {
        guide.reset();
        FileBasedPrefs::Reset();
        FilePath::Reset();
        TableConfig::TableText::SetCurrent(nullptr);
        GuideTest::TearDown();
    }

    // The sample tables as the application reads them at start.
    static void ReadTables()
    {
        TableConfig::ITableConfigManager* tables = FrameworkBoot::TableConfig();
        tables->SetTableConfigHelper(std::make_shared<TableConfig::TableConfigHelper>(
            std::make_shared<TableConfig::BundleFileTableSource>(BuiltTables.string())));
        tables->InitLoad();
        tables->SetHelperLoadTableTypes({typeid(TableConfig::GuideTableConfig)}, {}, {});
        tables->PreRead();
        ASSERT_TRUE(tables->IsTablePreReadFinish()) << "the sample tables are not built at " << BuiltTables;
    }

    std::vector<std::string> Highlighted(UIBase& window)
    {
        std::vector<std::string> names;
        for (Engine::SceneObject* object : window.GetHeightLightObjects()) names.push_back(object->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<SampleGuide> guide;
};

TEST_F(SampleGuideTest, TheSampleGuideRunsFromItsTableToItsEndPointAndItsProgressOutlivesARestart)
{
    SampleWindow* window = OpenSampleWindow();
    ASSERT_NE(window, nullptr);
    int okClicks = 0;
    window->AddOnClickListener("Btn_Ok", [&okClicks](const InputUIOnClickEvent&) { ++okClicks; });
    Engine::SceneObject* ok = window->GetSceneObject("Btn_Ok");

    guide->Init();
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    guide->Start(0);
    ASSERT_TRUE(guide->IsStart());
    Frames(4);  // the guide windows' enter animations; the highlight applies a frame after it is set
    ASSERT_NE(guide->GuideWindow(), nullptr);
    EXPECT_NE(UIManager::GetUI(GuideSystemBase::c_guide3DMaskWindowName), nullptr);
    EXPECT_EQ(guide->CurrentOperationWindow(), window);
    EXPECT_THAT(Highlighted(*window), ElementsAre("Btn_Ok"));
    EXPECT_THAT(guide->calls, ElementsAre("start 0"));
    // Its hand hint points at the button.
    ASSERT_EQ(guide->GuideWindow()->guideUis().size(), 1u);
    EXPECT_EQ(guide->GuideWindow()->guideUis()[0].Get()->name(), "Hand1");
    EXPECT_TRUE(guide->GuideWindow()->guideUis()[0].Get()->activeSelf());

    // The mask covers the screen: a click beside the button never reaches the window.
    ClickAt({8, 8});
    Frame();
    EXPECT_EQ(guide->CurrentGuideKey(), 0);
    EXPECT_EQ(okClicks, 0);

    // The highlighted button rises above the mask and takes the click, which advances the guide.
    ClickAt(ScreenPointOf(*ok));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
    EXPECT_THAT(guide->calls, ElementsAre("start 0", "end 0"));
    EXPECT_THAT(guide->GuideWindow()->guideUis(), IsEmpty());
    Frame();
    EXPECT_THAT(Highlighted(*window), ElementsAre("Txt_Title"));

    // Step 1 waits for its condition, tested every frame.
    Frames(2);
    EXPECT_EQ(guide->CurrentGuideKey(), 1);
    guide->titleRead = true;
    Frame();
    EXPECT_EQ(guide->CurrentGuideKey(), 2);

    // Step 2 waits for the coin event.
    Frames(2);
    EXPECT_EQ(guide->CurrentGuideKey(), 2);
    FrameworkBoot::Event()->Fire(std::any(), ReferencePool::Acquire<Player::CoinsCollectedEventArgs>());
    Frame();
    EXPECT_EQ(guide->CurrentGuideKey(), 3);

    // Step 3 is the end point: its click saves the progress and closes the guide.
    Frames(2);
    ClickAt(ScreenPointOf(*ok));
    EXPECT_EQ(okClicks, 2);
    EXPECT_FALSE(guide->IsStart());
    EXPECT_THAT(Highlighted(*window), IsEmpty());
    Frames(4);
    EXPECT_EQ(UIManager::GetUI(GuideSystemBase::c_guideWindowName), nullptr);
    EXPECT_EQ(UIManager::GetUI(GuideSystemBase::c_guide3DMaskWindowName), nullptr);
    ClickAt(ScreenPointOf(*ok));
    EXPECT_EQ(okClicks, 3);
    EXPECT_EQ(guide->CurrentGuideKey(), 3);

    // A restart: nothing in memory survives; the save file on disk holds the progress.
    ASSERT_TRUE(std::filesystem::exists(FileBasedPrefs::GetSaveFilePath()));
    guide.reset();
    FileBasedPrefs::Reset();
    TableConfig::TableText::SetCurrent(nullptr);
    ReadTables();
    EXPECT_EQ(FileBasedPrefs::GetInt("CurrentGuide", 0), 4);
    EXPECT_TRUE(FileBasedPrefs::GetBool("guideStartKey:0", false));
    guide = std::make_unique<SampleGuide>();
    guide->Init();
    EXPECT_EQ(guide->CurrentGuideKey(), 4);
    guide->Start(0);
    EXPECT_TRUE(guide->IsStart());
    EXPECT_EQ(guide->CurrentGuideKey(), 4);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
