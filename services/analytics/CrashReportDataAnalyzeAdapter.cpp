/*
 * Starts the crash-report service from SDKConfig and AppConfig, and at login hands it the user id
 * kept in the settings store.
 */
#include "services/analytics/CrashReportDataAnalyzeAdapter.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/sdk/analytics/CrashReportService.h"
#include "services/analytics/SDKConfig.h"
#include "services/device/SDKTools.h"
#include "services/files/AppConfig.h"
#include "services/records/IDataRecordManager.h"

#include <optional>

namespace Quillborne::Framework::DataAnalyze {

using Service = Engine::Sdk::CrashReportService;

void CrashReportDataAnalyzeAdapter::Init()
{
    const std::shared_ptr<SDKConfig> config = SDKConfig::Instance();
    const CrashReportAnalyzeConfig defaults;
    // Without an SDKConfig the default-built configuration is used, so debug is off and the app id
    // is empty, but the service is still started. Both `config` and `defaults` stay alive to the
    // end of the method because `crash` refers into one of them.
    const CrashReportAnalyzeConfig& crash = config ? config->dataAnalyzeConfig.crashReportAnalyzeConfig : defaults;
    const std::shared_ptr<AppConfig> app = AppConfig::Instance();

    Service::SetDebug(crash.isDebug);
    Service::Settings settings =
        Service::DefaultSettings(SDKTools::Instance().GetChannelID(), app ? app->AppVersion() : std::string(), std::nullopt, 0);
    settings.autoReportLevel = Service::ReportLevel::Error;
    settings.quitAfterReport = false;
    settings.logCallback = nullptr;
    Service::Start(crash.androidAppId, settings);
    Service::SetExceptionCapture(true);
}

void CrashReportDataAnalyzeAdapter::Login()
{
    IDataRecordManager* settings = FrameworkBoot::DataRecord();
    Service::SetUserId(settings != nullptr ? settings->GetString("uid") : std::string());
}

}  // namespace Quillborne::Framework::DataAnalyze
