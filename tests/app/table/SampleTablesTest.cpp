// The nine sample tables through the table component on the built table bundle: the pre-read
// stage gives the constant and audio tables (and the others the table list pre-reads), the
// delayed read the rest, and each lookup answers from the sample rows, with nothing logged.
#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/table/AdPlacementTableConfigCategory.h"
#include "app/table/AudioConstTableConfigCategory.h"
#include "app/table/BlockTableConfigCategory.h"
#include "app/table/BlockThemeTableConfigCategory.h"
#include "app/table/BoomTableConfigCategory.h"
#include "app/table/ConstTableConfigCategory.h"
#include "app/table/EntityTableConfigCategory.h"
#include "app/table/LevelTableConfigCategory.h"
#include "app/table/SensorDataTableConfigCategory.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Resources.h"
#include "services/config/BuildSettings.h"
#include "services/files/FilePath.h"
#include "services/records/FileBasedPrefs.h"
#include "services/tables/TableConfigEvents.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableText.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Quillborne::App {
namespace {

using AppComponent::AppBoot;
using AppComponent::EventComponent;
using AppComponent::TableConfigComponent;
using Framework::FrameworkBoot;
using Quillborne::Testing::LogRecorder;

const std::filesystem::path BuiltTables = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "tables" / "table_json_config.bundle";

class SampleTablesTest : public EngineTest {
protected:
    // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs, so it has
    // to cope with a half-made setup.
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(Framework::BuildSettings::Load(Framework::BuildSettings::DefaultPath()));
        Framework::FilePath::Reset();
        Framework::FileBasedPrefs::Reset();
        // The table settings (encrypted texts or not) of the built-in resources.
        Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
        AppBoot::Event = EventComponent::LockSingleton();
        tables = TableConfigComponent::LockSingleton();
        ASSERT_TRUE(tables->HasModule());
        // SetBundleSource is called on the concrete helper, so the cast must succeed; another
        // helper type would give null and stop the setup here.
        auto* helper = dynamic_cast<Framework::TableConfig::TableConfigHelper*>(FrameworkBoot::TableConfig()->GetTableConfigHelper());
        ASSERT_NE(helper, nullptr);
        // Has to be in place before the test calls Init, so that the tables are read from the
        // built bundle.
        helper->SetBundleSource(std::make_shared<Framework::TableConfig::BundleFileTableSource>(BuiltTables.string()));
        // Subscribed before Init starts the reading, so the event cannot be missed. The handler
        // holds the fixture's pointer, and TearDown shuts the framework down while the fixture
        // still exists.
        AppBoot::Event->Subscribe(Framework::OnTableConfigPreReadFinishEventArgs::EventId,
                                  EventComponent::Handler([this](const std::any&, Framework::AppEventArgs&) { OnPreRead(); }));
    }
    void TearDown() override
    {
        // The framework goes first, while the engine and the settings it was started with are
        // still there; the base fixture goes last, the reverse of SetUp.
        FrameworkBoot::Shutdown();
        Framework::TableConfig::TableText::SetCurrent(nullptr);
        Framework::FileBasedPrefs::Reset();
        Framework::FilePath::Reset();
        EngineTest::TearDown();
    }

    // What the table procedure does when the pre-read ends; the delayed tables are not read yet.
    void OnPreRead()
    {
        // Set before the checks below, because a failed ASSERT leaves only this handler: the test
        // goes on, preRead tells that the event came, and readAtPreRead stays empty and fails its
        // own comparison.
        preRead = true;
        auto* constants = tables->GetCategoryType<ConstTableConfig, ConstTableConfigCategory>();
        ASSERT_NE(constants, nullptr);
        constants->InitArrays<ConstType>();
        // The sizes are copied at the moment of the event; asked for after the loading, the
        // delayed tables would be filled and the two stages could not be told apart.
        readAtPreRead = {tables->GetAll<LevelTableConfig>().size(), tables->GetAll<AdPlacementTableConfig>().size(),
                         tables->GetAll<BlockTableConfig>().size(), tables->GetAll<EntityTableConfig>().size()};
    }

    // Borrowed from the component's singleton; the fixture does not delete it.
    TableConfigComponent* tables = nullptr;
    bool preRead = false;
    // Row counts in the order levels, ad placements, blocks, entities.
    std::vector<std::size_t> readAtPreRead;
};

TEST_F(SampleTablesTest, EveryTableReadsInItsStageAndEveryLookupAnswersFromTheSampleRows)
{
    // Listens from before Init, so that messages from both reading stages are caught.
    LogRecorder log;
    tables->Init();
    // At most 80 steps of 0.125 s, 10 s of stepped time, so a bundle that cannot be read ends in
    // the failure below rather than an endless loop. Each pass advances both the engine and the
    // framework.
    for (int i = 0; i < 80 && !tables->IsTableReadFinish(); ++i) {
        Step(0.125f);
        FrameworkBoot::Update(0.125f, 0.125f);
    }
    ASSERT_TRUE(tables->IsTableReadFinish()) << "the sample tables are not built at " << BuiltTables;
    ASSERT_TRUE(preRead);
    // Pre-read: levels and placements; delayed, 100 ms apart: blocks and entities among others.
    EXPECT_EQ(readAtPreRead, (std::vector<std::size_t>{8, 4, 0, 0}));
    // front() is evaluated only when the expectation fails, that is when the list has an entry, so
    // an empty list is never asked for its first text.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Texts(Framework::LogLevel::Warning).empty()) << log.Texts(Framework::LogLevel::Warning).front();

    EXPECT_EQ(ConstTableConfigCategory::QueryIntFromConstType("Int_OverTarget"), 500);
    // 5.5 has an exact binary form, so the float can be compared for equality.
    EXPECT_EQ(ConstTableConfigCategory::QueryFloat(ConstType::Float_TipTime, 0), 5.5f);
    EXPECT_EQ(ConstTableConfigCategory::QueryString(ConstType::S_RemovePropTip), "点击一个方块，将它移出棋盘");
    // Each enumerator's number serves as the row key, so a constant added to the enum without a
    // matching row fails here under its name.
    for (std::string_view name : EnumNames<ConstType>::Names)
        EXPECT_NE(ConstTableConfigCategory::GetData(static_cast<int>(ParseEnumName<ConstType>(name))), nullptr) << name;
    for (std::string_view name : EnumNames<AudioConstType>::Names)
        EXPECT_FALSE(AudioConstTableConfigCategory::QueryStringFromConstType(name).empty()) << name;
    EXPECT_EQ(AudioConstTableConfigCategory::QueryString(AudioConstType::Bgm_1), "bgm_main.wav");

    EXPECT_EQ(LevelTableConfigCategory::GetTarget(5, 500), 3600);
    // Level 10 lies two beyond the eight rows, so 7600 is level 8's target, 6600, plus 2 * 500;
    // level 5 above has its own row and ignores the 500.
    EXPECT_EQ(LevelTableConfigCategory::GetTarget(10, 500), 7600);
    EXPECT_EQ(BlockTableConfigCategory::GetBlocksByThemeId(2), (std::vector<int>{4, 5, 6}));
    auto* sensor = tables->GetCategoryType<SensorDataTableConfig, SensorDataTableConfigCategory>();
    ASSERT_NE(sensor, nullptr);
    // GetContentID is a container, not a method; at() throws for a missing key, which fails the
    // test instead of adding an entry.
    EXPECT_EQ(sensor->GetContentID.at("RedPacket_Open"), 301);
    ASSERT_NE(tables->Get<AdPlacementTableConfig>(1), nullptr);
    EXPECT_EQ(tables->Get<AdPlacementTableConfig>(1)->AndroidId, "sample-reward-0001");
    EXPECT_EQ(tables->GetAll<BlockThemeTableConfig>().size(), 2u);
    EXPECT_EQ(tables->GetAll<BoomTableConfig>().size(), 3u);
    // This table had no rows when the pre-read ended, so its three rows show that the delayed
    // stage filled it.
    EXPECT_EQ(tables->GetAll<EntityTableConfig>().size(), 3u);
}

}  // namespace
}  // namespace Quillborne::App
