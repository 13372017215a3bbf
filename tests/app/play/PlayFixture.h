// The play manager's world: the boot object with its sixteen components but without the asset
// system (so no start-up procedure runs), the pool root and the UI, the four start and main
// window templates of the sample content in the UI pool, an analytics journal, a clip loader
// that notes every sound asked for, and a fresh play manager.
#pragma once

#include "app/boot/AppBoot.h"
#include "app/play/AppPlayMgr.h"
#include "tests/app/component/SettingsFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::App::Testing {

class PlayTest : public AppComponent::Testing::SettingsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh play manager (a new instance per case of a table).
    static AppPlayMgr& Fresh() { return AppPlayMgr::ResetInstance(); }

    // Each analytics call that reached the adapters since the last take, as "PrivacyOkInit" or
    // "Count <event> label <label>".
    static std::vector<std::string> TakeAnalytics();
    // The analytics module ran its Init.
    static bool AnalyticsStarted();
    // Every sound name the audio module asked to load.
    static const std::vector<std::string>& SoundsAsked();

    // The records loaded with the consent as given (written, as the consent window does).
    static void LoadRecordsWithConsent(bool agreed);

    // Open windows of the name.
    static int OpenCount(const std::string& name);
    // Puts the sample template of the window into the UI pool unless a pool of it is there
    // (closing the last window of a name takes its pool away).
    static void RegisterTemplate(const std::string& name);
    // Opens the window from its template pool and steps until its opening completed.
    void OpenAndSettle(const std::string& name);

    // Info-level lines of the framework log that contain `text`.
    std::vector<std::string> InfoWith(const std::string& text) const;
    bool Logged(const std::string& text) const { return m_log->Contains(text); }
    // The framework log since the boot object set its own helper up.
    Quillborne::Testing::LogRecorder& PlayLog() { return *m_log; }

    AppComponent::AppBoot* boot = nullptr;

private:
    std::unique_ptr<Quillborne::Testing::LogRecorder> m_log;
};

}  // namespace Quillborne::App::Testing
