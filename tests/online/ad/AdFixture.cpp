/*
 * Builds on the online set-up to give ad tests a UI, placement rows and an ad SDK they can drive.
 * Rows travel through the real table loader, fed by an in-memory bundle source, and set-up waits
 * until they are read. The SDK is installed before the ad manager is fetched, and the log position
 * is noted last. Callbacks made here write names and thread ids into shared lists, which the cases
 * then compare with what they expect.
 */
#include "tests/online/ad/AdFixture.h"

#include "app/component/DataRecordComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/data/AppData.h"
#include "app/table/AdPlacementTableConfigCategory.h"
#include "online/ad/AdLoadingWindow.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableJsonConfig.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"
#include "ui/windows/UIManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Quillborne::Online::Testing {

namespace {

using Framework::UI::UIManager;

// Read in binary so that line ends stay as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Answers every fetch, within the call, with the one asset it holds.
class PlacementSource final : public Framework::TableConfig::ITableBundleSource {
public:
    explicit PlacementSource(std::shared_ptr<const Framework::TableConfig::TableJsonConfig> asset) : m_asset(std::move(asset)) {}
    void LoadAsync(const std::string& assetPath, Framework::TableConfig::TableBundleCallback completed) override
    {
        // The callback has already run when LoadAsync returns, so callers must not count on a
        // later frame.
        completed(Load(assetPath));
    }
    // The path is ignored, and each load shares the same asset rather than copying it.
    Framework::TableConfig::TableBundleResult Load(const std::string&) override { return {m_asset, {}}; }

private:
    std::shared_ptr<const Framework::TableConfig::TableJsonConfig> m_asset;
};

}  // namespace

void AdTest::SetUp()
{
    OnlineTest::SetUp();
    // A failed ASSERT in the base returns only from the base's own function, so without this check
    // the lines below could use a null boot.
    if (HasFatalFailure()) return;
    boot->InitialPool();
    boot->InitialUI();
    ASSERT_NE(UIManager::UIManagerGo(), nullptr);
    const std::filesystem::path templates =
        std::filesystem::path(QUILL_SAMPLE_RESOURCES) / ".." / "bundles" / "sources" / "templates";
    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson("AdLoadingWindow", ReadFile(templates / "AdLoadingWindow.vorplat"), error);
    ASSERT_NE(made, nullptr) << error;
    // The window is opened by tests later, and its template comes from here because no asset
    // system is running to supply it.
    UIManager::RegisterUITemplate(made);
    UsePlacementRows(SampleRows());
    // A new SDK for each case, so the calls it recorded and its listeners do not carry over.
    sdk = std::make_shared<Engine::AdSdk>();
    Engine::AdSdk::Install(sdk);
    ads = &AppComponent::AdMgr::Instance();
    Step(kDt);
    // Taken at the very end, so that ErrorLines skips whatever the set-up itself logged.
    m_setUpLines = Logged().size();
}

void AdTest::TearDown()
{
    Engine::AdSdk::Install(nullptr);
    Engine::Time::SetTimeScale(1);
    Engine::Debug::SetDebugDetail(false);
    // Drops the consent stored by SetConsent; the pointer is static and would otherwise outlive
    // the fixture.
    App::AppData::CoreData.reset();
    OnlineTest::TearDown();
}

std::string AdTest::SampleRows()
{
    const std::filesystem::path rows = std::filesystem::path(QUILL_SAMPLE_RESOURCES) / ".." / "tables" / "AdPlacementTableConfig.jsonl";
    return ReadFile(rows);
}

// Setting the table keys goes through UseServer and so replaces all build settings: a server
// chosen earlier by the case is lost. It comes before the rows are encoded, as encoding may need
// those keys.
void AdTest::UsePlacementRows(const std::string& jsonLines)
{
    using namespace Framework::TableConfig;
    // A table key pair of the case's own, for a build whose tables are encrypted.
    UseServer("http://127.0.0.1:1", {{"TableKey", "adtestkeyfortable"}, {"TableIV", "adtestivfortable"}});
    // The table loader itself reads the rows: a bundle holding only the placement table, read
    // at the pre-read.
    TableTextAsset text{"AdPlacementTableConfig",
                        TableText::AddHeader(TablePathConfig::S_IsEncryptConfigJson() ? TableText::EncodeBody(jsonLines) : jsonLines,
                                             "AdPlacementTableConfig")};
    auto asset = std::make_shared<TableJsonConfig>();
    asset->ConfigTextAssets.push_back(std::move(text));
    // Names the table for the pre-read, so its rows are loaded during Init and not on first use.
    asset->PreLoadTableConfig = {"AdPlacementTableConfig"};
    auto* helper = dynamic_cast<TableConfigHelper*>(Framework::FrameworkBoot::TableConfig()->GetTableConfigHelper());
    ASSERT_NE(helper, nullptr);
    // Must precede Init, which would otherwise fetch from the source set before.
    helper->SetBundleSource(std::make_shared<PlacementSource>(asset));
    AppComponent::AppBoot::TableConfig->Init();
    // Allows 40 frames of 1/64 s, which is 0.625 s of game time.
    ASSERT_TRUE(StepUntil([] { return AppComponent::AppBoot::TableConfig->IsTableReadFinish(); }, 40, kDt));
    auto* category = AppComponent::AppBoot::TableConfig->GetCategoryType<App::AdPlacementTableConfig, App::AdPlacementTableConfigCategory>();
    ASSERT_NE(category, nullptr);
    ASSERT_TRUE(category->IsRead());
}

void AdTest::SetConsent(bool agreed)
{
    // Existing core data is kept, so only the consent flag changes.
    if (!App::AppData::CoreData) App::AppData::CoreData = std::make_shared<App::CoreDataController>();
    App::AppData::CoreData->SetIsPrivacyAgree(agreed);
}

void AdTest::SetStoredUid(const std::string& uid) { AppComponent::AppBoot::DataRecord->SetString(std::string("uid"), uid); }

AppComponent::AdMgr::Action AdTest::Note(const std::string& name)
{
    return [this, name] {
        // The window is checked at the moment of the call, since it may be closed by the time a
        // case looks. The name must be exactly "showStart", so a prefixed name is recorded without
        // the suffix.
        heard.push_back(name == "showStart" && LoadingWindowOpen() ? name + "+window" : name);
        // Pushed together with the name, so both lists share an index until a case sorts one of
        // them.
        heardOn.push_back(std::this_thread::get_id());
    };
}

void AdTest::ShowRewardNoted(AppComponent::AdSlotEnum slot, const std::string& prefix)
{
    ads->ShowReward(slot, Note(prefix + "loadSuccess"), Note(prefix + "loadError"), Note(prefix + "showStart"),
                    Note(prefix + "showEnd"), Note(prefix + "showError"), Note(prefix + "adClose"), Note(prefix + "adClick"),
                    Note(prefix + "adReward"));
}

void AdTest::StepReal(float seconds)
{
    // Rounds up to whole frames: 0.375 s at 1/64 s a frame is 24 frames.
    const int frames = static_cast<int>(std::ceil(seconds / kDt));
    for (int i = 0; i < frames; ++i) Step(kDt);
}

bool AdTest::LoadingWindowOpen() { return UIManager::GetUI<AppComponent::AdLoadingWindow>() != nullptr; }

int AdTest::OpenLoadingWindows()
{
    // Uses find, because indexing the map would add an entry for a window that was never opened.
    auto it = UIManager::s_UIs.find("AdLoadingWindow");
    if (it == UIManager::s_UIs.end()) return 0;
    int live = 0;
    // Empty handles can remain in the list after a window is gone, so only live ones count.
    for (const auto& handle : it->second) live += handle ? 1 : 0;
    return live;
}

std::vector<std::string> AdTest::ErrorLines() const
{
    std::vector<std::string> lines;
    for (std::size_t i = m_setUpLines; i < Logged().size(); ++i)
        if (const LogLine& line = Logged()[i]; line.type == Engine::LogType::Error || line.type == Engine::LogType::Exception) lines.push_back(line.text);
    return lines;
}

}  // namespace Quillborne::Online::Testing

namespace Quillborne::Online::Testing {

// A start beyond the end of the log gives an empty list.
std::vector<std::string> AdTest::LinesFrom(std::size_t from, const std::string& prefix) const
{
    std::vector<std::string> lines;
    for (std::size_t i = from; i < Logged().size(); ++i)
        if (Logged()[i].text.starts_with(prefix)) lines.push_back(Logged()[i].text);
    return lines;
}

long AdTest::Heard(const std::string& name) const { return std::count(heard.begin(), heard.end(), name); }

}  // namespace Quillborne::Online::Testing
