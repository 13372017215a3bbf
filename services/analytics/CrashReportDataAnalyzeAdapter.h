// The crash-report adapter: starts exception capture with channel and version, and names the
// user at login. Every other call means nothing to the crash-report service.
#pragma once

#include "services/analytics/IDataAnalyzeAdapter.h"

namespace Quillborne::Framework::DataAnalyze {

class CrashReportDataAnalyzeAdapter final : public IDataAnalyzeAdapter {
public:
    void Init() override;
    void PrivacyOkInit() override {}
    // The service's user id becomes the settings store's "uid".
    void Login() override;
    void BeginWindow(const std::string&) override {}
    void EndWindow(const std::string&) override {}
    void OnAdLoad(const std::string&, const std::string&, bool) override {}
    void OnAdShow(const std::string&, const std::string&, bool) override {}
    void OnAdClick(const std::string&, const std::string&) override {}
    void UserFirstInstall() override {}
    void UserAppOpen() override {}
    void CustomEventCount(const std::string&) override {}
    void CustomEventCount(const std::string&, const std::string&) override {}
    void CustomEventCount(const std::string&, const Attributes&) override {}
    void CustomEventValue(const std::string&, const Attributes&, int) override {}
    void StartLevel(const std::string&) override {}
    void FinishLevel(const std::string&) override {}
    void FailLevel(const std::string&) override {}
    void Pay(double, int, double) override {}
    void Pay(double, int, const std::string&, int, double) override {}
    void Buy(const std::string&, int, double) override {}
    void Use(const std::string&, int, double) override {}
};

}  // namespace Quillborne::Framework::DataAnalyze
