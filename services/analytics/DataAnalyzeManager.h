// The analytics module: every analytics call goes to each adapter that SDKConfig switches on,
// in registration order, and the module adds what the services do not count themselves: the
// install date and the days since it, events sent once per install day or once per
// installation (remembered in the save file), window open times and "ui_duration" at their
// close, and the start events 15 s of real time after Init.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "platform/reflect/TypeRegistry.h"
#include "services/analytics/IDataAnalyzeAdapter.h"
#include "services/analytics/IDataAnalyzeManager.h"
#include "services/analytics/IWindowEventSource.h"
#include "services/analytics/SDKConfigAdapter.h"
#include "services/analytics/UtcDate.h"
#include "services/timers/ITimerManager.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::DataAnalyze {

// Main thread only. Adapters are made only from classes our code registered (the closed
// registry below), by their exact full name; a configuration naming any other is logged and
// adds nothing. Each adapter call is guarded: one failing adapter is logged and the others
// still hear the call.
class DataAnalyzeManager final : public QuillborneFrameworkModule, public IDataAnalyzeManager {
public:
    using AdapterRegistry = Engine::Reflect::TypeRegistry<IDataAnalyzeAdapter>;

    static constexpr std::string_view InstallTimeKey = "installTime";
    // Where an install date that is no "yyyy-MM-dd" is kept when the count starts again.
    static constexpr std::string_view UnreadableInstallTimeKey = "installTime_unreadable";
    static constexpr float StartEventsDelay = 15.0f;

    DataAnalyzeManager();
    ~DataAnalyzeManager() override;
    DataAnalyzeManager(const DataAnalyzeManager&) = delete;
    DataAnalyzeManager& operator=(const DataAnalyzeManager&) = delete;

    // Makes an adapter class known by its full name (registering twice keeps the first).
    template <typename T>
    static void RegisterAdapterType()
    {
        AdapterRegistry::Instance().Register<T>();
    }

    void Update(float, float) override {}
    // After Init: the window subscriptions go, and the start events that have not fired yet
    // with them (the module they would reach is about to go).
    void Shutdown() override;

    // Where window openings and closings come from; the application sets the UI layer's source
    // before Init. Without one no window is recorded.
    void SetWindowEventSource(std::shared_ptr<IWindowEventSource> source) { m_windowSource = std::move(source); }

    // Runs once: the adapters of SDKConfig, then the install date, the window subscriptions,
    // the start events' timer and the app-open call.
    void Init() override;
    void PrivacyOkInit() override;
    void Login() override;
    void BeginWindow(const std::string& windowName) override;
    void EndWindow(const std::string& windowName) override;
    void OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess) override;
    void OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess) override;
    void OnAdClick(const std::string& adPlatform, const std::string& adId) override;
    void OnRewardAdComplete(const std::string& adPlatform, const std::string& adId) override;
    void OnRewardAdSkipped(const std::string& adPlatform, const std::string& adId) override;
    void UserFirstInstall() override;
    void UserAppOpen() override;
    void CustomEventCount(const std::string& eventId) override;
    void CustomEventCount(const std::string& eventId, const std::string& label) override;
    // Nothing before Init has finished.
    void CustomEventCount(const std::string& eventId, const Attributes& attributes) override;
    void CustomEventValue(const std::string& eventId, const Attributes& attributes, int value) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailLevel(const std::string& level) override;
    void Pay(double cash, int source, double coin) override;
    void Pay(double cash, int source, const std::string& item, int amount, double price) override;
    void Buy(const std::string& item, int amount, double price) override;
    void Use(const std::string& item, int amount, double price) override;
    // The three below need the install day: before Init they are logged and send nothing
    // (and remember nothing, so the event still goes out once the day is known). The once-only
    // and daily memories are written to the save file at once.
    void CustomEventLifeSingle(const std::string& eventId, const std::string& label, const Attributes* attributes) override;
    void CustomEventDailySingle(const std::string& eventId, const std::string& label, const Attributes* attributes) override;
    void CustomEventWithDate(const std::string& eventId, const std::string& label, const Attributes* attributes) override;

    // Adds the adapter of one configuration (nothing when it is switched off for Android).
    void RegistAdapters(const SDKConfigAdapter& config);

    // Days from `date` to `today`, 365 to every year between them (leap days are not counted).
    static int GetPassDay(const UtcDate& date, const UtcDate& today);

    // ---- What tests and the player look at ----
    const std::vector<std::unique_ptr<IDataAnalyzeAdapter>>& Adapters() const { return m_LstAnalyzeAdapters; }
    bool IsInitOK() const { return _isInitOK; }
    int InstallDays() const { return m_InstallDays; }
    const std::string& InstallDaysString() const { return m_InstallDaysString; }
    std::size_t OpenWindowRecords() const { return m_openRecords.size(); }
    Timer::TimerId StartEventsTimer() const { return m_startTimer; }

private:
    struct OpenRecord {
        std::string uiName;
        std::int64_t openedAt = 0;  // whole seconds since 1970 UTC
    };

    template <typename Call>
    void Each(const char* operation, const Call& call);
    static void LogAdapterFailure(const IDataAnalyzeAdapter& adapter, const char* operation, const char* what);
    std::unique_ptr<IDataAnalyzeAdapter> MakeAdapter(const std::string& name);
    bool CheckInit(const char* operation, const std::string& eventId) const;

    void InitDataAnalyzeEnv();
    void SendStartEvents();
    void OnWindowOpened(const std::string& objectName, const std::string& uiName);
    void OnWindowClosed(const std::string& objectName, const std::string& uiName);

    std::vector<std::unique_ptr<IDataAnalyzeAdapter>> m_LstAnalyzeAdapters;
    int m_InstallDays = 0;
    std::string m_InstallDaysString;
    // Open record number -> window and open time; numbered from 1, scanned in number order.
    std::map<int, OpenRecord> m_openRecords;
    int _uiOpenCount = 0;
    bool _isInitOK = false;
    bool m_initStarted = false;

    std::shared_ptr<IWindowEventSource> m_windowSource;
    std::uint64_t m_openedToken = 0;
    std::uint64_t m_closedToken = 0;
    Timer::TimerId m_startTimer = 0;
};

}  // namespace Quillborne::Framework::DataAnalyze
