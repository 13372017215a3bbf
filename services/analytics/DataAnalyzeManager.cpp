/*
 * Fans analytics calls out to the adapters SDKConfig enables and adds events of its own: start
 * events, window durations, and events limited to once per install day or per installation. The
 * constructor fills the name registry, Init turns configurations into live adapters and then works
 * out the install day, and _isInitOK opens the gated events last. Calls to live adapters pass
 * through Each, which contains an adapter's exception. Once-only marks and the install date live
 * in FileBasedPrefs, so they outlast a restart. Window and timer callbacks capture this, so
 * Shutdown belongs before the module's destruction.
 */
#include "services/analytics/DataAnalyzeManager.h"

#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/utility/Text.h"
#include "platform/reflect/TypeName.h"
#include "services/analytics/CrashReportDataAnalyzeAdapter.h"
#include "services/analytics/GameAnalyticsDataAnalyzeAdapter.h"
#include "services/analytics/SDKConfig.h"
#include "services/records/FileBasedPrefs.h"

#include <exception>
#include <typeinfo>

namespace Quillborne::Framework::DataAnalyze {

// Only these two classes are registered here. An adapter class from elsewhere must be in the
// registry before Init runs, or RegistAdapters logs its configuration and skips it.
DataAnalyzeManager::DataAnalyzeManager()
{
    RegisterAdapterType<GameAnalyticsDataAnalyzeAdapter>();
    RegisterAdapterType<CrashReportDataAnalyzeAdapter>();
}

DataAnalyzeManager::~DataAnalyzeManager()
{
    // A module dropped without Shutdown still leaves no callback behind.
    if (m_windowSource) {
        // The tokens are 0 when Init never subscribed or Shutdown has already run, and Unsubscribe
        // is still called with them.
        m_windowSource->Unsubscribe(m_openedToken);
        m_windowSource->Unsubscribe(m_closedToken);
    }
}

// ---- Fan-out ----

template <typename Call>
void DataAnalyzeManager::Each(const char* operation, const Call& call)
{
    // By index: an adapter may register another while it runs.
    for (std::size_t i = 0; i < m_LstAnalyzeAdapters.size(); ++i) {
        // The reference stays good if the vector grows during the call: growth moves the
        // unique_ptrs, not the adapters they own.
        IDataAnalyzeAdapter& adapter = *m_LstAnalyzeAdapters[i];
        try {
            call(adapter);
        } catch (const std::exception& e) {
            LogAdapterFailure(adapter, operation, e.what());
        } catch (...) {
            LogAdapterFailure(adapter, operation, "unknown exception");
        }
    }
}

void DataAnalyzeManager::LogAdapterFailure(const IDataAnalyzeAdapter& adapter, const char* operation, const char* what)
{
    // typeid on a reference to a polymorphic object gives its dynamic type, so the log names the
    // concrete adapter and not the interface.
    Log::Error(Utility::Text::Format("DataAnalyze adapter {0} failed in {1}: {2}", Engine::Reflect::FullNameOf(typeid(adapter)),
                                     operation, what));
}

bool DataAnalyzeManager::CheckInit(const char* operation, const std::string& eventId) const
{
    if (_isInitOK) return true;
    Log::Error(Utility::Text::Format("DataAnalyzeManager {0} before Init: {1} is not sent.", operation, eventId));
    return false;
}

// ---- Adapters ----

std::unique_ptr<IDataAnalyzeAdapter> DataAnalyzeManager::MakeAdapter(const std::string& name)
{
    // An unregistered name, an entry without a creator and a throwing creator all end in null, so
    // the caller needs a single check.
    const AdapterRegistry::Entry* entry = AdapterRegistry::Instance().Find(name);
    if (entry == nullptr || !entry->create) return nullptr;
    try {
        return entry->create();
    } catch (const std::exception& e) {
        Log::Error(Utility::Text::Format("DataAnalyze adapter {0} could not be made: {1}", name, e.what()));
    } catch (...) {
        Log::Error(Utility::Text::Format("DataAnalyze adapter {0} could not be made: unknown exception", name));
    }
    return nullptr;
}

void DataAnalyzeManager::RegistAdapters(const SDKConfigAdapter& config)
{
    if (!config.isAndroidEnable) return;
    const std::string fullName = config.AdapterFullName();
    // Exact names only: the registry holds the classes our code registered, nothing else.
    if (AdapterRegistry::Instance().Find(fullName) == nullptr) {
        Log::Error(fullName + " is null");
        return;
    }
    std::unique_ptr<IDataAnalyzeAdapter> adapter = MakeAdapter(fullName);
    // Reached with a null adapter only when the full name is registered but its creation failed;
    // the second name is then tried.
    if (!adapter) adapter = MakeAdapter(config.AdapterName());
    if (!adapter) {
        Log::Error(config.AdapterName() + " is null");
        return;
    }
    // Init runs before the adapter joins the list. One that throws here is destroyed on return and
    // hears no later call, while the remaining configurations are still processed.
    try {
        adapter->Init();
    } catch (const std::exception& e) {
        LogAdapterFailure(*adapter, "Init", e.what());
        return;
    } catch (...) {
        LogAdapterFailure(*adapter, "Init", "unknown exception");
        return;
    }
    m_LstAnalyzeAdapters.push_back(std::move(adapter));
}

// ---- Life cycle ----

void DataAnalyzeManager::Init()
{
    if (m_initStarted) {
        Log::Error("DataAnalyzeManager Init runs once; this call is ignored.");
        return;
    }
    // Set before any work, so a nested call from an adapter's Init is turned away as well.
    m_initStarted = true;
    if (const std::shared_ptr<SDKConfig> config = SDKConfig::Instance()) {
        const DataAnalyzeConfig& configs = config->dataAnalyzeConfig;
        RegistAdapters(configs.eventAnalyticsAnalyzeConfig);
        RegistAdapters(configs.userAnalyticsAnalyzeConfig);
        RegistAdapters(configs.gameAnalyticsConfig);
        RegistAdapters(configs.crashReportAnalyzeConfig);
    } else {
        Log::Error("SDKConfig is null: DataAnalyzeManager runs without adapters.");
    }
    // Has to follow the registrations: it fans out UserFirstInstall and UserAppOpen, which reach
    // only adapters already in the list.
    InitDataAnalyzeEnv();
    // Set last, once the install day is known; until then the dated and once-only events are
    // refused.
    _isInitOK = true;
}

void DataAnalyzeManager::Shutdown()
{
    // Before Init there is neither a subscription nor a timer to undo. The adapters and both init
    // flags are left as they are, so a later Init is still ignored.
    if (!m_initStarted) return;
    if (m_windowSource) {
        m_windowSource->Unsubscribe(m_openedToken);
        m_windowSource->Unsubscribe(m_closedToken);
    }
    m_openedToken = m_closedToken = 0;
    if (m_startTimer != 0) {
        // The timer manager may be gone by now; then the id is simply forgotten.
        if (Timer::ITimerManager* timers = FrameworkBoot::Timer()) timers->Cancel(m_startTimer);
        m_startTimer = 0;
    }
}

int DataAnalyzeManager::GetPassDay(const UtcDate& date, const UtcDate& today)
{
    if (date.year == today.year) return today.DayOfYear() - date.DayOfYear();
    // From 30 December 2023 (day 364) to 2 January 2024 (day 2) this gives 1 * 365 + 2 - 364 = 3.
    // A `date` later than `today` gives a negative result, which the caller has to handle.
    return (today.year - date.year) * 365 + today.DayOfYear() - date.DayOfYear();
}

void DataAnalyzeManager::InitDataAnalyzeEnv()
{
    const UtcDate today = UtcDate::Today();
    std::string stored = FileBasedPrefs::GetString(InstallTimeKey, "");
    // No stored date means a first start. The date is saved before the adapters are told, so an
    // application that dies during UserFirstInstall does not count as newly installed next time.
    if (stored.empty()) {
        stored = today.ToString();
        FileBasedPrefs::SetString(InstallTimeKey, stored);
        FileBasedPrefs::ManualySave();  // the store logs a failed write
        UserFirstInstall();
    }
    // A date written just above takes the same path and gives day 0.
    std::optional<UtcDate> installed = UtcDate::Parse(stored);
    if (!installed) {
        // Not ours to guess (another culture's text, a damaged file): kept aside, never lost,
        // and the days count from today.
        Log::Error(Utility::Text::Format("DataAnalyzeManager: installTime \"{0}\" is no yyyy-MM-dd date; kept as {1}, "
                                         "the days count from {2}.",
                                         stored, UnreadableInstallTimeKey, today.ToString()));
        FileBasedPrefs::SetString(UnreadableInstallTimeKey, stored);
        // Replaces the unreadable text, so the next start finds a date it can parse and goes on
        // counting from there.
        FileBasedPrefs::SetString(InstallTimeKey, today.ToString());
        FileBasedPrefs::ManualySave();
        installed = today;
    }
    m_InstallDays = GetPassDay(*installed, today);
    if (m_InstallDays < 0) {
        // A clock set back before the install date; a negative day would also read as "never
        // sent" to the daily memory, whose default is -1.
        Log::Error(Utility::Text::Format("DataAnalyzeManager: today {0} is before the install date {1}; the day count is 0.",
                                         today.ToString(), installed->ToString()));
        m_InstallDays = 0;
    }
    // Kept as text because CustomEventWithDate appends it to each label.
    m_InstallDaysString = std::to_string(m_InstallDays);

    if (m_windowSource) {
        // Both callbacks hold a bare this; the tokens are what lets Shutdown or the destructor
        // detach them before the module is gone.
        m_openedToken = m_windowSource->SubscribeOpened(
            [this](const std::string& objectName, const std::string& uiName) { OnWindowOpened(objectName, uiName); });
        m_closedToken = m_windowSource->SubscribeClosed(
            [this](const std::string& objectName, const std::string& uiName) { OnWindowClosed(objectName, uiName); });
    } else {
        Log::Write(LogLevel::Warning, "DataAnalyzeManager has no window event source: window times are not recorded.");
    }

    if (Timer::ITimerManager* timers = FrameworkBoot::Timer())
        m_startTimer = timers->Post2Real([this](int) { SendStartEvents(); }, StartEventsDelay);
    else
        Log::Error("DataAnalyzeManager: Timer manager is invalid; the start events are not sent.");

    UserAppOpen();
}

void DataAnalyzeManager::SendStartEvents()
{
    // The timer has fired, so its id is dropped first; 0 means none is pending, and Shutdown then
    // cancels nothing.
    m_startTimer = 0;
    // The first event goes out at each start that lasts until the timer fires, the second once per
    // install day, the third once per installation. The latter two check their marks in the save
    // file.
    CustomEventCount("f_app_start");
    CustomEventDailySingle("daily_retain", "", nullptr);
    CustomEventLifeSingle("first_install", "", nullptr);
}

// ---- Windows ----

void DataAnalyzeManager::OnWindowOpened(const std::string& objectName, const std::string& uiName)
{
    BeginWindow("ui_" + objectName);
    const std::int64_t now = UnixSecondsNow();
    ++_uiOpenCount;
    // Each opening gets a fresh number, so a window opened twice holds two records instead of
    // overwriting the first. The record keeps uiName, while the adapters were given the "ui_" name
    // built from objectName.
    m_openRecords.insert_or_assign(_uiOpenCount, OpenRecord{uiName, now});
}

void DataAnalyzeManager::OnWindowClosed(const std::string& objectName, const std::string& uiName)
{
    // Sent even when no opening was recorded; only the duration below depends on a record.
    EndWindow("ui_" + objectName);
    // The latest opening of that name: scanned from the highest number down.
    auto found = m_openRecords.end();
    // With "shop" opened at second 100 and again at 105, a close at 110 takes the later record and
    // reports 5; another close at 120 takes the first and reports 20.
    for (auto it = m_openRecords.rbegin(); it != m_openRecords.rend(); ++it) {
        if (it->second.uiName == uiName) {
            // A reverse iterator's base() points one element past the one it denotes, so prev
            // gives the forward iterator that erase needs.
            found = std::prev(it.base());
            break;
        }
    }
    // Closed a second time, or never seen opening: nothing to measure.
    if (found == m_openRecords.end()) return;
    const std::int64_t seconds = UnixSecondsNow() - found->second.openedAt;
    // Erased before the clock check, so a record with an unusable time cannot be matched by a
    // later close. The seconds are computed first because erasing invalidates `found`.
    m_openRecords.erase(found);
    if (seconds < 0) {
        Log::Error(Utility::Text::Format("DataAnalyzeManager: the clock went back while {0} was open; no ui_duration.", uiName));
        return;
    }
    // The window name is the attribute's key and the seconds its value, for example {"shop", "5"}.
    CustomEventCount("ui_duration", Attributes{{uiName, std::to_string(seconds)}});
}

// ---- Plain fan-out ----

void DataAnalyzeManager::PrivacyOkInit()
{
    Each("PrivacyOkInit", [](IDataAnalyzeAdapter& a) { a.PrivacyOkInit(); });
}

void DataAnalyzeManager::Login()
{
    Each("Login", [](IDataAnalyzeAdapter& a) { a.Login(); });
}

void DataAnalyzeManager::BeginWindow(const std::string& windowName)
{
    Each("BeginWindow", [&](IDataAnalyzeAdapter& a) { a.BeginWindow(windowName); });
}

void DataAnalyzeManager::EndWindow(const std::string& windowName)
{
    Each("EndWindow", [&](IDataAnalyzeAdapter& a) { a.EndWindow(windowName); });
}

void DataAnalyzeManager::OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess)
{
    Each("OnAdLoad", [&](IDataAnalyzeAdapter& a) { a.OnAdLoad(adPlatform, adId, playSuccess); });
}

void DataAnalyzeManager::OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess)
{
    Each("OnAdShow", [&](IDataAnalyzeAdapter& a) { a.OnAdShow(adPlatform, adId, playSuccess); });
}

void DataAnalyzeManager::OnAdClick(const std::string& adPlatform, const std::string& adId)
{
    Each("OnAdClick", [&](IDataAnalyzeAdapter& a) { a.OnAdClick(adPlatform, adId); });
}

void DataAnalyzeManager::OnRewardAdComplete(const std::string& adPlatform, const std::string& adId)
{
    // Two events per completed ad: one named after the platform with the ad id as label, and one
    // without label that totals all platforms.
    CustomEventCount("ad_reward_complete_" + adPlatform, adId);
    CustomEventCount("ad_reward_complete");
}

void DataAnalyzeManager::OnRewardAdSkipped(const std::string& adPlatform, const std::string& adId)
{
    CustomEventCount("ad_reward_skipped_" + adPlatform, adId);
    CustomEventCount("ad_reward_skipped");
}

void DataAnalyzeManager::UserFirstInstall()
{
    Each("UserFirstInstall", [](IDataAnalyzeAdapter& a) { a.UserFirstInstall(); });
}

void DataAnalyzeManager::UserAppOpen()
{
    Each("UserAppOpen", [](IDataAnalyzeAdapter& a) { a.UserAppOpen(); });
}

void DataAnalyzeManager::CustomEventCount(const std::string& eventId)
{
    Each("CustomEventCount", [&](IDataAnalyzeAdapter& a) { a.CustomEventCount(eventId); });
}

void DataAnalyzeManager::CustomEventCount(const std::string& eventId, const std::string& label)
{
    Each("CustomEventCount", [&](IDataAnalyzeAdapter& a) { a.CustomEventCount(eventId, label); });
}

void DataAnalyzeManager::CustomEventCount(const std::string& eventId, const Attributes& attributes)
{
    // The two overloads above have no such check. A window that closes while Init is still running
    // therefore yields no "ui_duration", and nothing is logged.
    if (!_isInitOK) return;
    Each("CustomEventCount", [&](IDataAnalyzeAdapter& a) { a.CustomEventCount(eventId, attributes); });
}

void DataAnalyzeManager::CustomEventValue(const std::string& eventId, const Attributes& attributes, int value)
{
    Each("CustomEventValue", [&](IDataAnalyzeAdapter& a) { a.CustomEventValue(eventId, attributes, value); });
}

void DataAnalyzeManager::StartLevel(const std::string& level)
{
    Each("StartLevel", [&](IDataAnalyzeAdapter& a) { a.StartLevel(level); });
}

void DataAnalyzeManager::FinishLevel(const std::string& level)
{
    Each("FinishLevel", [&](IDataAnalyzeAdapter& a) { a.FinishLevel(level); });
}

void DataAnalyzeManager::FailLevel(const std::string& level)
{
    Each("FailLevel", [&](IDataAnalyzeAdapter& a) { a.FailLevel(level); });
}

void DataAnalyzeManager::Pay(double cash, int source, double coin)
{
    Each("Pay", [&](IDataAnalyzeAdapter& a) { a.Pay(cash, source, coin); });
}

void DataAnalyzeManager::Pay(double cash, int source, const std::string& item, int amount, double price)
{
    Each("Pay", [&](IDataAnalyzeAdapter& a) { a.Pay(cash, source, item, amount, price); });
}

void DataAnalyzeManager::Buy(const std::string& item, int amount, double price)
{
    Each("Buy", [&](IDataAnalyzeAdapter& a) { a.Buy(item, amount, price); });
}

void DataAnalyzeManager::Use(const std::string& item, int amount, double price)
{
    Each("Use", [&](IDataAnalyzeAdapter& a) { a.Use(item, amount, price); });
}

// ---- Once-only and dated events ----

void DataAnalyzeManager::CustomEventLifeSingle(const std::string& eventId, const std::string& label,
                                               const Attributes* attributes)
{
    if (!CheckInit("CustomEventLifeSingle", eventId)) return;
    // The event id is itself the key of the mark, so an empty id is refused; a stored value above
    // 0 means already sent.
    if (eventId.empty() || FileBasedPrefs::GetInt(eventId, 0) > 0) return;
    // Written at once, as the daily memory is: an application killed before its next save
    // would otherwise send the event again at its next start.
    FileBasedPrefs::SetInt(eventId, 1);
    // The mark precedes the sending, so an adapter that fails on the event does not get it again:
    // at most once, not at least once.
    FileBasedPrefs::ManualySave();
    // The order of the branches protects the dereference: the second is reached with an empty
    // label only if attributes is not null. A label that is not empty wins, and the attributes are
    // then not sent.
    if (attributes == nullptr && label.empty())
        CustomEventCount(eventId);
    else if (label.empty())
        CustomEventCount(eventId, *attributes);
    else
        CustomEventCount(eventId, label);
}

void DataAnalyzeManager::CustomEventDailySingle(const std::string& eventId, const std::string& label,
                                                const Attributes* attributes)
{
    if (!CheckInit("CustomEventDailySingle", eventId)) return;
    const std::string key = label.empty() ? eventId : eventId + label;
    // The mark is the day of the last sending. An event sent on day 3 stores 3, is skipped for the
    // rest of that day and goes out again on day 4. The default -1 matches no day, since the count
    // is never below 0. The day is fixed at Init, so running past midnight does not start a new
    // one.
    if (FileBasedPrefs::GetInt(key, -1) == m_InstallDays) return;
    FileBasedPrefs::SetInt(key, m_InstallDays);
    FileBasedPrefs::ManualySave();
    CustomEventWithDate(eventId, label, attributes);
}

void DataAnalyzeManager::CustomEventWithDate(const std::string& eventId, const std::string& label, const Attributes*)
{
    if (!CheckInit("CustomEventWithDate", eventId)) return;
    // Label "shop" on install day 3 becomes "shop_3"; an empty label becomes "_3", which is how
    // "daily_retain" carries its day.
    const std::string dated = Utility::Text::Format("{0}_{1}", label, m_InstallDaysString);
    CustomEventCount(eventId, dated);
}

}  // namespace Quillborne::Framework::DataAnalyze
