// The four adapter configurations of SDKConfig: event analytics and user analytics (adapters
// of the application, which this build does not hold), game analytics and crash report.
#pragma once

#include "services/analytics/SDKConfigAdapter.h"

#include <string>

namespace Quillborne::Framework {

class EventAnalyticsAnalyzeConfig final : public SDKConfigAdapter {
public:
    // The application library's adapter class, as the configuration names it.
    static constexpr const char* ApplicationLibrary = "quill_app";
    static constexpr const char* AdapterClass = "Quillborne.App.EventAnalyticsDataAnalyzeAdapter";

    bool isDebug = false;
    std::string androidAppKey;
    std::string iOSAppKey;
    std::string androidAppKey_DEBUG;
    std::string iOSAppKey_DEBUG;

    std::string AdapterFullName() const override;
    std::string AdapterName() const override { return AdapterClass; }
};

class UserAnalyticsAnalyzeConfig final : public SDKConfigAdapter {
public:
    static constexpr const char* AdapterClass = "Quillborne.App.UserAnalyticsDataAnalyzeAdapter";

    std::string AdapterFullName() const override;
    std::string AdapterName() const override { return AdapterClass; }
};

class GameAnalyticsAnalyzeConfig final : public SDKConfigAdapter {
public:
    bool isDebug = false;
    std::string appID;

    std::string AdapterFullName() const override;
    std::string AdapterName() const override { return {}; }
};

class CrashReportAnalyzeConfig final : public SDKConfigAdapter {
public:
    bool isDebug = false;
    std::string androidAppId;
    std::string iOSAppId;

    std::string AdapterFullName() const override;
    std::string AdapterName() const override { return {}; }
};

}  // namespace Quillborne::Framework
