/*
 * Builds a working surrounding for the play manager and swaps its outer services for recorders:
 * analytics calls go to a static journal, sound requests to a clip loader and log lines to a log
 * recorder. Set-up order matters: old records are cleared and the asset start is replaced before
 * the boot object loads, then the modules get their recorders, and a fresh manager comes last. The
 * other methods read those recorders or bring records and windows into a known state for a case.
 */
#include "tests/app/play/PlayFixture.h"

#include "app/component/AudioComponent.h"
#include "app/component/DataAnalyzeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/data/AppData.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "services/analytics/DataAnalyzeAdapterBase.h"
#include "services/analytics/DataAnalyzeManager.h"
#include "services/analytics/SDKConfigAdapter.h"
#include "services/audio/AudioManager.h"
#include "platform/engine/pool/PoolGroup.h"
#include "tests/support/BootScene.h"
#include "tests/app/RecordingClipLoader.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UIWindowBase.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Quillborne::App::Testing {

// Notes the calls the play manager makes; every other call is heard and dropped.
class PlayJournalAdapter final : public Framework::DataAnalyze::DataAnalyzeAdapterBase {
public:
    using Attributes = Framework::DataAnalyze::Attributes;
    // Static because the analytics module makes the adapter from its registered type, so the tests
    // hold no pointer to it.
    static inline std::vector<std::string> lines;

    void Init() override { lines.emplace_back("Init"); }
    void PrivacyOkInit() override { lines.emplace_back("PrivacyOkInit"); }
    void CustomEventCount(const std::string& id) override { lines.push_back("Count " + id); }
    void CustomEventCount(const std::string& id, const std::string& label) override
    {
        lines.push_back("Count " + id + " label " + label);
    }
    // The attributes themselves are not noted, just the id and the fact that there were some.
    void CustomEventCount(const std::string& id, const Attributes&) override { lines.push_back("Count " + id + " attributes"); }
};

namespace {

class PlayJournalAdapterConfig final : public Framework::SDKConfigAdapter {
public:
    // Has to match the namespace and class name of the adapter registered in SetUp, since the
    // configuration refers to it by this text alone.
    std::string AdapterFullName() const override { return "Quillborne.App.Testing.PlayJournalAdapter"; }
};

// Held here as well as handed to the audio module, so that SoundsAsked can still read it.
std::shared_ptr<RecordingClipLoader> g_clips;

}  // namespace

void PlayTest::SetUp()
{
    SettingsTest::SetUp();
    Engine::Haptics::Reset();
    g_clips = std::make_shared<RecordingClipLoader>();
    PlayJournalAdapter::lines.clear();
    // The records are static and would otherwise carry an earlier case's values into this one.
    AppData::CoreData.reset();
    AppData::NetCacheData.reset();
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);

    // Without the asset system the procedure machine never starts: the play manager is the
    // only one to drive the gate here.
    AppComponent::AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed) {};
    // The logo window is the live start window unless a case asks for the version check.
    boot = LoadBootScene(world(), {{"m_needCheckVersion", false}});
    // A fatal failure in set-up keeps the test body from running, so cases may use the boot object
    // without checking it.
    ASSERT_NE(boot, nullptr);
    boot->InitialPool();
    boot->InitialUI();
    ASSERT_NE(Framework::UI::UIManager::UIManagerGo(), nullptr);

    // The type has to be known before RegistAdapters, which is given nothing but the adapter's
    // name.
    Framework::DataAnalyze::DataAnalyzeManager::RegisterAdapterType<PlayJournalAdapter>();
    auto* analytics = dynamic_cast<Framework::DataAnalyze::DataAnalyzeManager*>(
        Framework::FrameworkBoot::GetModule<Framework::DataAnalyze::IDataAnalyzeManager>());
    ASSERT_NE(analytics, nullptr);
    analytics->RegistAdapters(PlayJournalAdapterConfig());

    auto* audio = dynamic_cast<Framework::Audio::AudioManager*>(Framework::FrameworkBoot::GetModule<Framework::Audio::IAudioManager>());
    ASSERT_NE(audio, nullptr);
    audio->SetClipLoader(g_clips);

    // The boot object put the framework's default log helper in with its filter.
    m_log = std::make_unique<Quillborne::Testing::LogRecorder>(Framework::Log::LogFilter::logDebug);
    for (const char* name : {"CompanyLogoWindow", "CheckVersionWindow", "MainWindow", "UserPrivacyAgreeWindow"})
        RegisterTemplate(name);
    StepFrames(2);
    (void)Fresh();
}

void PlayTest::RegisterTemplate(const std::string& name)
{
    Engine::PoolGroup* pools = Framework::UI::UIManager::UIPoolGroup();
    ASSERT_NE(pools, nullptr);
    // OpenAndSettle comes through here before each opening, so a pool that is already there stays
    // as it is.
    if (pools->HasPool(name)) return;
    // The sample content's templates, straight into the UI pool: windows open at once.
    const std::filesystem::path templates = std::filesystem::path(QUILL_SAMPLE_RESOURCES) / ".." / "bundles" / "sources" / "templates";
    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson(name, ReadFile(templates / (name + ".vorplat")), error);
    ASSERT_NE(made, nullptr) << name << ": " << error;
    Framework::UI::UIManager::RegisterUITemplate(made);
}

void PlayTest::TearDown()
{
    m_log.reset();
    // Ends a tap recording that a case left running, so that its touch handler does not outlive
    // the case.
    AppPlayMgr::Instance().EndRecordNext10Click();
    // The hook is static; left in place, it would also suppress the asset start of a later boot
    // object.
    AppComponent::AppBoot::InitializeAssets = nullptr;
    AppData::CoreData.reset();
    AppData::NetCacheData.reset();
    Engine::Haptics::Reset();
    Engine::Resources::SetRoot({});
    SettingsTest::TearDown();
}

// The exchange hands the lines over and leaves the journal empty in one step.
std::vector<std::string> PlayTest::TakeAnalytics() { return std::exchange(PlayJournalAdapter::lines, {}); }

bool PlayTest::AnalyticsStarted()
{
    auto* analytics = dynamic_cast<Framework::DataAnalyze::DataAnalyzeManager*>(
        Framework::FrameworkBoot::GetModule<Framework::DataAnalyze::IDataAnalyzeManager>());
    return analytics != nullptr && analytics->IsInitOK();
}

// The reference points into the current clip loader and is good until the next set-up replaces
// that loader.
const std::vector<std::string>& PlayTest::SoundsAsked() { return g_clips->asked; }

void PlayTest::LoadRecordsWithConsent(bool agreed)
{
    // Has to come first: set-up reset CoreData to null, and the load fills it.
    AppData::LoadAppDatas();
    AppData::CoreData->SetIsPrivacyAgree(agreed);
    // Written out as well, so a later load of the records finds the same consent.
    AppData::CoreData->SaveData();
}

int PlayTest::OpenCount(const std::string& name)
{
    auto found = Framework::UI::UIManager::s_UIs.find(name);
    if (found == Framework::UI::UIManager::s_UIs.end()) return 0;
    int alive = 0;
    // A handle whose window is gone gives null and is not counted: two handles with one window
    // destroyed make 1.
    for (const auto& handle : found->second) alive += handle.Get() != nullptr ? 1 : 0;
    return alive;
}

void PlayTest::OpenAndSettle(const std::string& name)
{
    RegisterTemplate(name);
    ASSERT_NE(Framework::UI::UIManager::OpenUIWindow(name), nullptr) << name;
    // Lets the opening finish, so that a later close meets a window that is fully open.
    StepFrames(4);
}

std::vector<std::string> PlayTest::InfoWith(const std::string& text) const
{
    std::vector<std::string> found;
    for (const std::string& line : m_log->Texts(Framework::LogLevel::Info))
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace Quillborne::App::Testing
