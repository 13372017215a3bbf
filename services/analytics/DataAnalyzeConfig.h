// The analytics part of SDKConfig: one configuration per adapter, in registration order.
#pragma once

#include "services/analytics/AnalyzeAdapterConfigs.h"

namespace Quillborne::Framework {

struct DataAnalyzeConfig {
    EventAnalyticsAnalyzeConfig eventAnalyticsAnalyzeConfig;
    UserAnalyticsAnalyzeConfig userAnalyticsAnalyzeConfig;
    GameAnalyticsAnalyzeConfig gameAnalyticsConfig;
    CrashReportAnalyzeConfig crashReportAnalyzeConfig;
};

}  // namespace Quillborne::Framework
