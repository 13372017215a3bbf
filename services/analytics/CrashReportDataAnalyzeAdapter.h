// The crash-report adapter: starts exception capture with channel and version, and names the
// user at login. Every other call means nothing to the crash-report service.
#pragma once

#include "services/analytics/DataAnalyzeAdapterBase.h"

namespace Quillborne::Framework::DataAnalyze {

class CrashReportDataAnalyzeAdapter final : public DataAnalyzeAdapterBase {
public:
    void Init() override;
    // The service's user id becomes the settings store's "uid".
    void Login() override;
};

}  // namespace Quillborne::Framework::DataAnalyze
