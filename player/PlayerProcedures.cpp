/*
 * Drives the player's demo through procedure states; the first two move on from their own OnUpdate
 * by ChangeState. The second does its asset work over several frames, polling a load and then its
 * release, and does its tables, language and settings work in a single update. A failed load,
 * pre-read or save there is reported and the chain goes on. A frame number that the first state
 * leaves in the machine's named data is read back by the running state, so the two must run on the
 * same machine.
 */
#include "player/PlayerProcedures.h"

#include "app/table/AppTableCategories.h"
#include "app/table/ConstTableConfigCategory.h"
#include "assets/manager/Assets.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/utility/Text.h"
#include "kernel/variable/Variable.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Asset.h"
#include "player/PlayerDemo.h"
#include "player/PlayerAnalytics.h"
#include "player/ProcedureUIDemo.h"
#include "services/language/ILanguageManager.h"
#include "services/language/LanguageHelper.h"
#include "services/language/LanguageTableConfig.h"
#include "services/records/AttributeManager.h"
#include "services/records/FileBasedDataRecordHelper.h"
#include "services/records/FileBasedPrefs.h"
#include "services/records/IDataRecordManager.h"
#include "services/tables/ITableConfigManager.h"
#include "services/tables/TableConfigHelper.h"
#include "ui/guide/GuideTableConfig.h"

#include <filesystem>

namespace Quillborne::Player {

using namespace Framework;
using Framework::Assets::Assets;
using Text = Utility::Text;

namespace {

// The language of the second text: the first of the sample's own language tables.
constexpr int kChinese = 6;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

// ---- ProcedureStartup ----

void ProcedureStartup::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    PlayerDemo::Report(Text::Format("procedure ProcedureStartup entered on frame {0}", Engine::Time::frameCount()));
}

void ProcedureStartup::OnUpdate(Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // Checked once an update, so the step ends on the first frame at or past 0.5 s, not exactly at
    // it.
    if (owner->CurrentStateTime() < kSeconds) return;
    // Stored before the change of state, since ProcedureRunning reads it later and does not check
    // that it is there.
    owner->SetData<VarInt>("StartFrame", Engine::Time::frameCount());
    ChangeState<ProcedureSampleContent>(owner);
}

// ---- ProcedureSampleContent ----

void ProcedureSampleContent::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    // Cleared here and not just at construction, so that a second entry would wait for the release
    // again.
    m_released = false;
    m_request = Assets::LoadAssetAsync(kBundleAsset, Engine::AssetType::Text);
}

void ProcedureSampleContent::OnUpdate(Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // Three phases share this method: a held request is polled until done; then, with the request
    // gone, the release is awaited; then the rest runs once and the state is left.
    if (m_request) {
        if (!m_request->isDone()) return;
        // A failed load is reported and no more: the request is still given back below and the
        // step goes on.
        if (!m_request->error.empty()) {
            PlayerDemo::Report("bundle asset failed to load: " + m_request->error);
        } else {
            std::string bundle;
            Assets::GetSearchPath(kBundleAsset, bundle);
            auto text = m_request->GetAsset<Engine::TextAsset>();
            PlayerDemo::Report(Text::Format("bundle asset loaded on frame {0}: {1} from {2}: \"{3}\"",
                                               Engine::Time::frameCount(), kBundleAsset, bundle,
                                               text ? FirstLine(text->text()) : std::string("(no text)")));
        }
        // UnloadAsset needs the request, so our own reference is dropped after it; the sweep comes
        // last, and the return leaves the check of its effect to a later update.
        Assets::UnloadAsset(m_request);
        m_request.reset();
        Assets::RemoveUnusedAssets();
        return;
    }
    if (!m_released) {
        // The start-up's windows keep their bundles (and the text's bundle with them) open:
        // the asset itself is what goes.
        std::string bundle;
        const std::string key = Assets::GetSearchPath(kBundleAsset, bundle);
        // The request table is looked up by search path, or by the asset's own name when there is
        // no path. While the entry is there the step waits, without a limit of its own.
        if (Assets::AssetRequests().contains(key.empty() ? std::string(kBundleAsset) : key)) return;
        m_released = true;
        PlayerDemo::Report(Text::Format("bundle asset released by frame {0}: the asset is no longer loaded, {1} bundles "
                                           "stay open for the start-up's windows",
                                           Engine::Time::frameCount(), Assets::BundleRequests().size()));
    }
    // The tables come first: ReadLanguageTexts reads its language tables through the manager that
    // PreReadTables sets up.
    PreReadTables();
    ReadLanguageTexts();
    KeepSetting();
    PlayerAnalytics::Start();
    ChangeState<ProcedureUIDemo>(owner);
}

void ProcedureSampleContent::PreReadTables()
{
    using TableConfig::LanguageTableConfig;
    const std::filesystem::path bundle = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "tables" / "table_json_config.bundle";
    AttributeManager::Instance().Add(App::AppTableCategories());
    AttributeManager::Instance().Add(TableConfig::GuideTableCategories());
    TableConfig::ITableConfigManager* tables = FrameworkBoot::TableConfig();
    // The helper and its bundle source are in place before InitLoad, and the three table types are
    // named before PreRead; the finish flag is then asked at once, so a read that has not finished
    // by then is reported as not done.
    tables->SetTableConfigHelper(std::make_shared<TableConfig::TableConfigHelper>(
        std::make_shared<TableConfig::BundleFileTableSource>(bundle.string())));
    tables->InitLoad();
    tables->SetHelperLoadTableTypes({typeid(App::ConstTableConfig), typeid(TableConfig::GuideTableConfig), typeid(LanguageTableConfig)}, {}, {});
    tables->PreRead();
    // The caller is not told: ReadLanguageTexts and KeepSetting still run after a failed pre-read.
    if (!tables->IsTablePreReadFinish()) {
        PlayerDemo::Report("tables not pre-read from " + bundle.string() + " (the log says why)");
        return;
    }
    auto constants = tables->GetAll<App::ConstTableConfig>();
    PlayerDemo::Report(Text::Format("tables pre-read from {0}: ConstTableConfig {1} rows ({2} = {3}), GuideTableConfig {4} "
                                       "rows, LanguageTableConfig {5} rows",
                                       bundle.filename().string(), constants.size(), constants.front()->Key.value_or(""),
                                       constants.front()->StringVal(), tables->GetAll<TableConfig::GuideTableConfig>().size(),
                                       tables->GetAll<LanguageTableConfig>().size()));
}

void ProcedureSampleContent::ReadLanguageTexts()
{
    auto* language = FrameworkBoot::GetModule<LanguageManager::ILanguageManager>();
    auto* tables = FrameworkBoot::TableConfig();
    language->Init();
    // The last number in the list stays the current language when the loop ends.
    for (int number : {LanguageManager::LanguageHelper::English, kChinese}) {
        language->SwitchLanguage(number);
        const std::string& identifier = language->GetLangugeIdentifier();
        // English is the default table; another language reads its own. Each is read here, as
        // the language the boot started in (the system's) may have read another one already.
        tables->LanguageTableRead(number == LanguageManager::LanguageHelper::English
                                      ? std::string("LanguageTableConfig")
                                      : LanguageManager::LanguageHelper::FormatTableName("LanguageTableConfig", identifier));
        PlayerDemo::Report(Text::Format("language {0}: Lan_Start = \"{1}\"", identifier, language->GetValue("Lan_Start")));
    }
}

void ProcedureSampleContent::KeepSetting()
{
    // Set before Load, so that reading and writing the file go by the same setting.
    FileBasedPrefs::SetIsEncrypt(true);
    IDataRecordManager* settings = FrameworkBoot::DataRecord();
    settings->SetDataRecordHelper(std::make_unique<DataRecord::FileBasedDataRecordHelper>());
    settings->Load();
    // Asked before SetInt, which would make the key exist. At a first start stored is false,
    // starts is 0 and 1 is written; the next start finds the key, reads 1 and writes 2.
    const bool stored = settings->HasKey(kSetting);
    const int starts = settings->GetInt(kSetting, 0);
    settings->SetInt(kSetting, starts + 1);
    const bool saved = settings->Save();
    if (stored)
        PlayerDemo::Report(Text::Format("setting {0} read back from the save file: {1}; {2} {3}", kSetting, starts,
                                           saved ? "saved" : "failed to save", starts + 1));
    else
        PlayerDemo::Report(Text::Format("setting {0} not stored yet; {1} {2} to the encrypted save file", kSetting,
                                           saved ? "saved" : "failed to save", starts + 1));
}

// ---- ProcedureRunning ----

void ProcedureRunning::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    // Tells PlayerDemo that the steps before this one have run; PlayerRoad holds back its download
    // click until DemoRunning() is true.
    PlayerDemo::NoteDemoRunning();
    PlayerDemo::Report(Text::Format("procedure ProcedureRunning entered on frame {0}; named data StartFrame = {1}",
                                       Engine::Time::frameCount(), owner->GetData("StartFrame")->ToString()));
}

void ProcedureRunning::OnLeave(Procedure::ProcedureOwner* owner, bool isShutdown)
{
    ProcedureBase::OnLeave(owner, isShutdown);
    PlayerDemo::Report(Text::Format("procedure ProcedureRunning left (shutdown {0}) after {1:F2} s",
                                       isShutdown, owner->CurrentStateTime()));
}

}  // namespace Quillborne::Player
