// Fixture of the analytics tests: the settings world of the records tests with a plain save
// file, the timer module stepped inside each frame, the two simulated services emptied, a
// chosen UTC moment, an SDK configuration handed in, recording adapters and a window source
// the test drives.
#pragma once

#include "services/analytics/DataAnalyzeManager.h"
#include "services/analytics/IWindowEventSource.h"
#include "services/analytics/SDKConfig.h"
#include "tests/services/records/RecordsFixture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::DataAnalyze::Testing {

// Every call an adapter of this family hears, as "<tag> <operation> <arguments>", in one
// journal shared by the family.
struct AdapterJournal {
    static inline std::vector<std::string> lines;
};

template <int Tag>
class RecordingAdapter : public IDataAnalyzeAdapter {
public:
    void Init() override { Note("Init"); }
    void PrivacyOkInit() override { Note("PrivacyOkInit"); }
    void Login() override { Note("Login"); }
    void BeginWindow(const std::string& panelName) override { Note("BeginWindow " + panelName); }
    void EndWindow(const std::string& panelName) override { Note("EndWindow " + panelName); }
    void OnAdLoad(const std::string& p, const std::string& id, bool ok) override { Note("OnAdLoad " + p + " " + id + Flag(ok)); }
    void OnAdShow(const std::string& p, const std::string& id, bool ok) override { Note("OnAdShow " + p + " " + id + Flag(ok)); }
    void OnAdClick(const std::string& p, const std::string& id) override { Note("OnAdClick " + p + " " + id); }
    void UserFirstInstall() override { Note("UserFirstInstall"); }
    void UserAppOpen() override { Note("UserAppOpen"); }
    void CustomEventCount(const std::string& id) override { Note("Count " + id); }
    void CustomEventCount(const std::string& id, const std::string& label) override { Note("Count " + id + " label " + label); }
    void CustomEventCount(const std::string& id, const Attributes& a) override { Note("Count " + id + " attributes" + Text(a)); }
    void CustomEventValue(const std::string& id, const Attributes& a, int value) override
    {
        Note("Value " + id + Text(a) + " " + std::to_string(value));
    }
    void StartLevel(const std::string& level) override { Note("StartLevel " + level); }
    void FinishLevel(const std::string& level) override { Note("FinishLevel " + level); }
    void FailLevel(const std::string& level) override { Note("FailLevel " + level); }
    void Pay(double cash, int source, double coin) override { Note("Pay " + Num(cash) + " " + std::to_string(source) + " " + Num(coin)); }
    void Pay(double cash, int source, const std::string& item, int amount, double price) override
    {
        Note("Pay " + Num(cash) + " " + std::to_string(source) + " " + item + " " + std::to_string(amount) + " " + Num(price));
    }
    void Buy(const std::string& item, int amount, double price) override { Note("Buy " + item + " " + std::to_string(amount) + " " + Num(price)); }
    void Use(const std::string& item, int amount, double price) override { Note("Use " + item + " " + std::to_string(amount) + " " + Num(price)); }

private:
    static void Note(const std::string& what) { AdapterJournal::lines.push_back(std::to_string(Tag) + " " + what); }
    static std::string Flag(bool ok) { return ok ? " ok" : " failed"; }
    static std::string Num(double v) { return std::to_string(static_cast<long long>(v * 100)); }
    // Sorted, so a hash map reads the same every run.
    static std::string Text(const Attributes& attributes)
    {
        std::string text;
        for (const auto& [key, value] : std::map<std::string, std::string>(attributes.begin(), attributes.end()))
            text += " " + key + "=" + value;
        return text;
    }
};

// A configuration that names any adapter class.
class NamedAdapterConfig final : public SDKConfigAdapter {
public:
    NamedAdapterConfig(std::string fullName, std::string name = {}) : m_fullName(std::move(fullName)), m_name(std::move(name)) {}
    std::string AdapterFullName() const override { return m_fullName; }
    std::string AdapterName() const override { return m_name; }

private:
    std::string m_fullName;
    std::string m_name;
};

// Window events as the test calls them.
class ScriptedWindowSource final : public IWindowEventSource {
public:
    std::uint64_t SubscribeOpened(WindowHandler handler) override;
    std::uint64_t SubscribeClosed(WindowHandler handler) override;
    void Unsubscribe(std::uint64_t token) override;

    void Open(const std::string& objectName, const std::string& uiName) const;
    void Close(const std::string& objectName, const std::string& uiName) const;
    std::size_t Subscribers() const { return m_opened.size() + m_closed.size(); }

private:
    std::vector<std::pair<std::uint64_t, WindowHandler>> m_opened;
    std::vector<std::pair<std::uint64_t, WindowHandler>> m_closed;
    std::uint64_t m_next = 0;
};

class AnalyticsTest : public Framework::Testing::RecordsTest {
protected:
    // The distribution channel the native tools answer.
    static constexpr const char* Channel = "qb-channel";

    void SetUp() override;
    void TearDown() override;

    // Milliseconds since 1970 UTC of that moment.
    static std::int64_t UtcMilliseconds(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    static void SetUtcNow(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    static void AdvanceUtc(std::int64_t milliseconds);

    // The configuration handed in: game analytics and crash report on, the other two off.
    static std::shared_ptr<SDKConfig> SampleConfig();

    // The module of this run, its window source set (made on first use).
    DataAnalyzeManager& Manager();
    // As the next start of the application after it was killed (nothing more saved): the
    // modules go, the save file is read afresh, the simulated services and the adapter journal
    // start empty.
    void NextRun();
    // One frame of `dt` on both clocks, the framework stepped inside it.
    void Frame(float dt = 0.125f);
    // Frames until `seconds` of real time have passed.
    void RunSeconds(float seconds);

    // The game-analytics journal's lines, and only its events as "name params".
    static std::vector<std::string> GameAnalyticsLines();
    static std::vector<std::string> GameAnalyticsEvents();
    static std::vector<std::string> CrashReportLines();
    // The save file's text as it is on disk.
    std::string SaveFileText() const;

    std::shared_ptr<ScriptedWindowSource> windows = std::make_shared<ScriptedWindowSource>();
};

}  // namespace Quillborne::Framework::DataAnalyze::Testing
