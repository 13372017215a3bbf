/*
 * Supplies the full name by which the analytics manager looks up each configuration's adapter: two
 * are literal "class, library" texts, two come from the adapter types.
 */
#include "services/analytics/AnalyzeAdapterConfigs.h"

#include "platform/reflect/TypeName.h"
#include "services/analytics/CrashReportDataAnalyzeAdapter.h"
#include "services/analytics/GameAnalyticsDataAnalyzeAdapter.h"

namespace Quillborne::Framework {

std::string EventAnalyticsAnalyzeConfig::AdapterFullName() const
{
    return std::string(AdapterClass) + ", " + ApplicationLibrary;
}

std::string UserAnalyticsAnalyzeConfig::AdapterFullName() const
{
    // Borrows the library name from the event analytics configuration, so a change there renames
    // both adapters.
    return std::string(AdapterClass) + ", " + EventAnalyticsAnalyzeConfig::ApplicationLibrary;
}

std::string GameAnalyticsAnalyzeConfig::AdapterFullName() const
{
    return Engine::Reflect::FullName<DataAnalyze::GameAnalyticsDataAnalyzeAdapter>();
}

std::string CrashReportAnalyzeConfig::AdapterFullName() const
{
    return Engine::Reflect::FullName<DataAnalyze::CrashReportDataAnalyzeAdapter>();
}

}  // namespace Quillborne::Framework
