// An adapter whose every call does nothing: a service that understands only a few of the calls
// (or a test that listens for one) overrides those and inherits the rest.
#pragma once

#include "services/analytics/IDataAnalyzeAdapter.h"

namespace Quillborne::Framework::DataAnalyze {

class DataAnalyzeAdapterBase : public IDataAnalyzeAdapter {
public:
    void Init() override {}
    void PrivacyOkInit() override {}
    void Login() override {}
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
