// The main, consent, agreement and web title windows over a stand-in for the online services:
// the consent's order and its once-only parts, wrong or missing open parameters, the download
// page check, the close handlers across reopens, Escape, and the screenshot share's way back.
#include "app/component/DataRecordComponent.h"
#include "app/data/AppData.h"
#include "app/window/MainWindow.h"
#include "app/window/UserPrivacyAgreeWindow.h"
#include "app/window/WebBroserWindow.h"
#include "app/window/XieyiWindow.h"
#include "platform/device/ShareSheet.h"
#include "platform/engine/Application.h"
#include "platform/engine/Message.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Input.h"
#include "platform/reflect/TypeName.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Widgets.h"
#include "services/config/BuildSettings.h"
#include "tests/app/play/PlayFixture.h"
#include "tests/app/window/RecordingShellServices.h"
#include "ui/windows/UIManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Quillborne::App::Testing {
namespace {

using AppComponent::AppBoot;
using Framework::UI::UIManager;
using Framework::UI::UIParams;
using Framework::UI::UIWindowBase;
using ::testing::ElementsAre;

// The settings key under which the core record's text is stored; ConsentStored reads that text
// directly, not the object in memory.
constexpr const char* kCoreKey = "Quillborne.App.CoreData";
// SetUp gives the screen this size, and the download test expects it back as the text
// "0,0,1080,1920", so a change here needs the same change there.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

void Click(const Engine::ObjectHandle<Engine::Button>& button)
{
    // A fatal failure here returns from Click only, not from the calling test, so the test goes on
    // after a missing button with this failure noted.
    ASSERT_NE(button.Get(), nullptr);
    // Calls the button's handler directly with default event data, so no pointer position or hit
    // test decides whether the click arrives.
    button->OnPointerClick(Engine::PointerEventData{});
}

// Whether the settings store holds the consent as the core record writes it.
bool ConsentStored()
{
    // Matches the exact text, without a space after the colon. A record that is missing, holds
    // false or is written in another layout counts as no consent.
    return AppBoot::DataRecord->GetString(kCoreKey).find("\"_isPrivacyAgree\":true") != std::string::npos;
}

class ShellWindowsTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function. Without this
        // check the lines below would run on a fixture that was not fully set up.
        if (HasFatalFailure()) return;
        Engine::Screen::SetSize(kWidth, kHeight);
        Engine::ShareSheet::Reset();
        for (const char* name : {"XieyiWindow", "WebBroserWindow"}) RegisterTemplate(name);
    }
    void TearDown() override
    {
        // The share sheet and the build settings are static, so held answers or a test's own page
        // host would otherwise reach the next test. Both are put back before the base fixture goes
        // down.
        Engine::ShareSheet::Reset();
        (void)Framework::BuildSettings::Load(Framework::BuildSettings::DefaultPath());
        PlayTest::TearDown();
    }

    // Opens the window by type with `params` and steps until its enter animation is over.
    template <class T>
    T* Open(const UIParams& params = {})
    {
        // The template is registered under the short name of the type before the open, so a test
        // can open a window type that SetUp did not prepare.
        RegisterTemplate(std::string(Engine::Reflect::ShortName<T>()));
        T* window = UIManager::OpenUIWindow<T>(nullptr, params);
        // This is EXPECT because an ASSERT cannot return from a function that gives a value. A
        // null window therefore reaches the caller, which has to check it before use.
        EXPECT_NE(window, nullptr);
        StepFrames(4);
        return window;
    }
    // The consent window opened with one action that notes its runs.
    UserPrivacyAgreeWindow* OpenConsent(int& runs)
    {
        // The action holds `runs` by reference, so the counter must outlive every click that can
        // still run the action. Each test declares it before it opens the window.
        return Open<UserPrivacyAgreeWindow>({std::any(UserPrivacyAgreeWindow::AgreeAction([&runs] { ++runs; }))});
    }
    // Escape once its pause after the last open is over, then a frame.
    void PressEscape()
    {
        // Waits at most 40 steps of 1/32 second, which is 1.25 seconds, and stops as soon as
        // Escape is accepted. The assert below tells a pause that never ended from a key press
        // that did nothing.
        for (int frame = 0; frame < 40 && !UIManager::IsEscapeWork(); ++frame) Step(1.0f / 32);
        ASSERT_TRUE(UIManager::IsEscapeWork());
        Engine::Input::PressKey(Engine::KeyCode::Escape);
        StepFrames(4);
    }
    // Finds the part anywhere in a warning still in the log, so a test that checks several cases
    // in a loop has to clear the log before each one.
    bool Warned(const std::string& part)
    {
        for (const std::string& line : PlayLog().Texts(Framework::LogLevel::Warning))
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    bool Erred(const std::string& part)
    {
        for (const std::string& line : PlayLog().Errors())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Notes the calls the windows make to the online services. Each Take gives the calls since the
    // Take before it, so the tests compare exact lists and an extra call fails them as well.
    RecordingShellServices services;
};

// ---- Consent ----

TEST_F(ShellWindowsTest, AgreeingStoresTheConsentSendsBothEventsStartsThePrivacyStepsAndThenRunsTheAction)
{
    LoadRecordsWithConsent(false);
    AppPlayMgr& play = AppPlayMgr::Instance();
    play.OnEnterProcedureAppPlay();  // the step that waits for consent
    ASSERT_FALSE(play.PrivacyStepsDone());
    // Lets the start settle and then drops its events, so that the list taken later holds only
    // what the click sent.
    StepFrames(2);
    (void)TakeAnalytics();

    // Filled from inside the action, because checks after the click would show only the end state
    // and not the order. The action takes the analytics itself, so an event sent after the
    // continuation would be missing from the list and fail the test.
    struct Seen {
        bool stored = false;
        std::vector<std::string> analytics;
        bool privacyStepsDone = false;
    } seen;
    int runs = 0;
    auto* window = Open<UserPrivacyAgreeWindow>({std::any(UserPrivacyAgreeWindow::AgreeAction([&] {
        ++runs;
        seen.stored = ConsentStored();
        seen.analytics = TakeAnalytics();
        seen.privacyStepsDone = AppPlayMgr::Instance().PrivacyStepsDone();
    }))});
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(ConsentStored());

    Click(window->m_Btn_agree);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(seen.stored) << "written to the settings before the continuation";
    EXPECT_THAT(seen.analytics, ElementsAre("Count click_agree_private", "Count privacy_btn", "PrivacyOkInit"));
    EXPECT_TRUE(seen.privacyStepsDone) << "the privacy-mode start runs before the continuation";
    EXPECT_TRUE(AppData::CoreData->GetIsPrivacyAgree());
    // Gives the exit animation time to end before the open windows are counted.
    StepFrames(12);
    EXPECT_EQ(OpenCount("UserPrivacyAgreeWindow"), 0) << "the privacy steps close it";
    EXPECT_TRUE(services.Take().empty());
}

TEST_F(ShellWindowsTest, AgreeingTwiceStoresAndCountsTwiceRunsEachOpensActionOnceAndThePrivacyStartOnce)
{
    LoadRecordsWithConsent(false);
    AppPlayMgr::Instance().OnEnterProcedureAppPlay();
    StepFrames(2);
    (void)TakeAnalytics();

    int first = 0;
    auto* window = OpenConsent(first);
    Click(window->m_Btn_agree);
    EXPECT_EQ(first, 1);
    EXPECT_THAT(TakeAnalytics(), ElementsAre("Count click_agree_private", "Count privacy_btn", "PrivacyOkInit"));
    StepFrames(12);
    ASSERT_EQ(OpenCount("UserPrivacyAgreeWindow"), 0);

    // The stored consent taken away, so the second agree has to write it again.
    AppData::CoreData->SetIsPrivacyAgree(false);
    // Saved as well as set, since the assert below reads the stored text and the next agree must
    // be what brings the consent back.
    AppData::CoreData->SaveData();
    ASSERT_FALSE(ConsentStored());

    int second = 0;
    window = OpenConsent(second);
    Click(window->m_Btn_agree);
    // The window of the first open held an action on `first`. That it stays at 1 shows the second
    // open's action took its place and was not added to it.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(ConsentStored());
    EXPECT_THAT(TakeAnalytics(), ElementsAre("Count click_agree_private", "Count privacy_btn"))
        << "no second privacy-mode start";

    // The privacy steps ran already, so nothing closes this open: a second click of it stores
    // and counts again and does not run its action again.
    ASSERT_EQ(OpenCount("UserPrivacyAgreeWindow"), 1);
    Click(window->m_Btn_agree);
    // The click before used up this open's action, so the counter stays at 1 although the consent
    // is stored and counted again.
    EXPECT_EQ(second, 1);
    EXPECT_THAT(TakeAnalytics(), ElementsAre("Count click_agree_private", "Count privacy_btn"));
}

TEST_F(ShellWindowsTest, OneClickRunsTheAgreeHandlerOnceHoweverOftenTheWindowWasReopened)
{
    LoadRecordsWithConsent(true);
    int runs = 0;
    UserPrivacyAgreeWindow* window = nullptr;
    // Three rounds of open and close, then a fourth open below. If each open added its handler
    // without the old one being removed, one click would send the two events four times, and the
    // handler count at the end would be 4.
    for (int open = 0; open < 3; ++open) {
        window = OpenConsent(runs);
        UIManager::CloseUIWindow(window, false);
        StepFrames(2);
    }
    window = OpenConsent(runs);
    (void)TakeAnalytics();
    Click(window->m_Btn_agree);
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(TakeAnalytics(), ElementsAre("Count click_agree_private", "Count privacy_btn"));
    EXPECT_EQ(window->m_Btn_agree->onClick().Count(), 1u);
}

TEST_F(ShellWindowsTest, AMissingOrWronglyTypedParameterStoresTheConsentAndRunsNoContinuation)
{
    LoadRecordsWithConsent(false);
    int runs = 0;
    // A std::any matches only the exact type it holds. A plain function pointer would convert to
    // an action, but inside the any it stays a function pointer and is refused with a warning.
    void (*plainFunction)() = [] {};
    struct Case {
        const char* what;
        UIParams params;
        bool warned;
    };
    // The warning depends on the type and not on whether there is something to run. No parameter
    // and an empty action of the right type are both quiet, while an any without a value is a
    // parameter of the wrong type and warns.
    const Case cases[] = {
        {"no parameter", {}, false},
        {"an empty action", {std::any(UserPrivacyAgreeWindow::AgreeAction())}, false},
        {"a number", {std::any(7)}, true},
        {"a text", {std::any(std::string("go"))}, true},
        {"a plain function", {std::any(plainFunction)}, true},
        {"an empty any", {std::any()}, true},
    };
    for (const Case& c : cases) {
        // Each case starts without a stored consent and with an empty log; otherwise the result of
        // the case before would satisfy the checks.
        AppData::CoreData->SetIsPrivacyAgree(false);
        AppData::CoreData->SaveData();
        PlayLog().Clear();
        auto* window = Open<UserPrivacyAgreeWindow>(c.params);
        ASSERT_NE(window, nullptr) << c.what;
        EXPECT_FALSE(window->OnAgreeBtnClickAction) << c.what;
        EXPECT_EQ(Warned("not an agree action"), c.warned) << c.what;
        (void)TakeAnalytics();
        Click(window->m_Btn_agree);
        EXPECT_TRUE(ConsentStored()) << c.what;
        EXPECT_THAT(TakeAnalytics(), ElementsAre("Count click_agree_private", "Count privacy_btn")) << c.what;
        UIManager::CloseUIWindow(window, false);
        StepFrames(2);
    }
    // A proper action after all of them still runs: nothing of the earlier opens stayed.
    auto* window = OpenConsent(runs);
    Click(window->m_Btn_agree);
    EXPECT_EQ(runs, 1);
}

TEST_F(ShellWindowsTest, TheAgreementButtonsCountTheirEventAndOpenTheirPage)
{
    LoadRecordsWithConsent(false);
    int runs = 0;
    auto* window = OpenConsent(runs);
    (void)TakeAnalytics();
    // The order of these two clicks is the order of both lists below: the first gives
    // "privacy_agree" and "OpenYinsi", the second "acount_agree" and "OpenYonghu".
    Click(window->m_Btn_privacyXieyi);
    Click(window->m_Btn_userXieyi);
    EXPECT_THAT(TakeAnalytics(), ElementsAre("Count privacy_agree", "Count acount_agree"));
    EXPECT_THAT(services.Take(), ElementsAre("OpenYinsi", "OpenYonghu"));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(ConsentStored()) << "reading an agreement is no consent";
}

// ---- Escape ----

TEST_F(ShellWindowsTest, EscapeClosesTheMainWindowAndIsNotTakenByTheConsentWindow)
{
    LoadRecordsWithConsent(false);
    // The main window is opened first so that the consent window lies over it and is the first one
    // Escape meets.
    auto* main = Open<MainWindow>();
    int runs = 0;
    auto* consent = OpenConsent(runs);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(consent, nullptr);
    EXPECT_FALSE(consent->Escape2CloseWindow());
    EXPECT_TRUE(main->Escape2CloseWindow());

    PressEscape();
    StepFrames(12);
    EXPECT_EQ(UIManager::GetUI<MainWindow>(), nullptr) << "the walk passed the consent window on to the main window";
    EXPECT_EQ(UIManager::GetUI<UserPrivacyAgreeWindow>(), consent);
    // Asked directly this time, without the walk over the windows: the consent window answers
    // false and stays open.
    EXPECT_FALSE(consent->OnEscapeActive());
    EXPECT_EQ(UIManager::GetUI<UserPrivacyAgreeWindow>(), consent);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(ConsentStored());
}

TEST_F(ShellWindowsTest, EscapeOnATitleWindowHidesThePageAndClosesIt)
{
    auto* xieyi = Open<XieyiWindow>({std::any(std::string("用户协议"))});
    ASSERT_NE(xieyi, nullptr);
    PressEscape();
    StepFrames(12);
    EXPECT_EQ(UIManager::GetUI<XieyiWindow>(), nullptr);
    EXPECT_THAT(services.Take(), ElementsAre("CloseUrlInternal"));

    auto* web = Open<WebBroserWindow>();
    ASSERT_NE(web, nullptr);
    // The first half goes through the key; this one calls the handler itself, whose true says that
    // the window took the Escape.
    EXPECT_TRUE(web->OnEscapeActive());
    StepFrames(12);
    EXPECT_EQ(UIManager::GetUI<WebBroserWindow>(), nullptr);
    EXPECT_THAT(services.Take(), ElementsAre("CloseUrlInternal"));
}

// ---- The download page ----

TEST_F(ShellWindowsTest, TheDownloadPageOpensFullScreenOnlyWhenItIsAnHttpsPageOfTheWebPageHost)
{
    // The rows below differ from this host in one respect at a time.
    // "h5.quillborne.example.evil.example" begins with the right host and would pass a plain
    // prefix comparison, and a user name or a port before the path is refused too.
    const std::string host = "https://h5.quillborne.example";
    struct Case {
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {host + "/Tovu/download.html", true},
        {"HTTPS://H5.quillborne.example/Tovu/download.html", true},
        {"http://h5.quillborne.example/Tovu/download.html", false},
        {"https://other.quillborne.example/Tovu/download.html", false},
        {"https://h5.quillborne.example.evil.example/x", false},
        {"https://user@h5.quillborne.example/x", false},
        {"https://h5.quillborne.example:8443/x", false},
        {"", false},
        {"not an address", false},
        {"javascript:alert(1)", false},
        {"https://h5.quillborne.example/a b", false},
    };
    auto* main = Open<MainWindow>();
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        // Host and address are set together for each row, and the log is cleared so that an error
        // from an earlier row cannot count for this one.
        Framework::BuildSettings::SetForTesting({{"WebPageHost", host}, {"DownloadPageUrl", c.address}});
        PlayLog().Clear();
        Click(main->m_Btn_Download);
        const std::vector<std::string> calls = services.Take();
        if (c.opens) {
            // The four numbers are the left, top, width and height of the whole screen as SetUp
            // sized it.
            EXPECT_THAT(calls, ElementsAre("OpenUrlInternal(" + c.address + ",0,0,1080,1920)")) << c.address;
            EXPECT_TRUE(PlayLog().Errors().empty()) << c.address;
        } else {
            EXPECT_TRUE(calls.empty()) << c.address;
            EXPECT_TRUE(Erred("MainWindow: the download page of the build is not an https page")) << c.address;
            // An empty text is found at position 0 of every line, so the check below would fail
            // for the empty address without saying anything about the log.
            if (c.address.empty()) continue;
            for (const std::string& line : PlayLog().Errors())
                EXPECT_EQ(line.find(c.address), std::string::npos) << "the address is not logged";
        }
    }
    // Without a host setting nothing lies on it.
    Framework::BuildSettings::SetForTesting({{"DownloadPageUrl", host + "/Tovu/download.html"}});
    Click(main->m_Btn_Download);
    EXPECT_TRUE(services.Take().empty());
}

TEST_F(ShellWindowsTest, TheShippedDownloadPageIsAccepted)
{
    // Loads the real settings file in place of test values, so a shipped host and download page
    // that do not fit together fail here.
    ASSERT_TRUE(Framework::BuildSettings::Load(Framework::BuildSettings::DefaultPath()));
    EXPECT_TRUE(MainWindow::DownloadPageUrl().has_value());
}

// ---- Title windows ----

TEST_F(ShellWindowsTest, TheTitleIsTheFirstOpenParameterWhenItIsATextAndEmptyOtherwise)
{
    const char* literal = "隐私政策";
    // A null `const char*` still has an accepted type inside the any, and building a std::string
    // from it is undefined. The row expects an empty title for it.
    const char* none = nullptr;
    struct Case {
        UIParams params;
        std::string title;
    };
    // Both a std::string and a `const char*` give the title. The third row shows that further
    // parameters are ignored, and the last four end with an empty title.
    const Case cases[] = {
        {{std::any(std::string("用户协议"))}, "用户协议"},
        {{std::any(literal)}, "隐私政策"},
        {{std::any(std::string("结算协议")), std::any(3)}, "结算协议"},
        {{}, ""},
        {{std::any(42)}, ""},
        {{std::any(none)}, ""},
        {{std::any()}, ""},
    };
    for (const Case& c : cases) {
        auto* xieyi = Open<XieyiWindow>(c.params);
        ASSERT_NE(xieyi, nullptr);
        EXPECT_EQ(xieyi->m_Txt_title->text(), c.title);
        UIManager::CloseUIWindow(xieyi, false);
        auto* web = Open<WebBroserWindow>(c.params);
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->m_Txt_title->text(), c.title);
        UIManager::CloseUIWindow(web, false);
        StepFrames(2);
    }
}

TEST_F(ShellWindowsTest, AReopenedAgreementWindowClosesOnceAndHidesThePageOnceForOneClick)
{
    auto* window = Open<XieyiWindow>({std::any(std::string("隐私政策"))});
    ASSERT_NE(window, nullptr);
    // The first close calls the handler itself and serves only to get a closed window, which the
    // open below must hand out again as the same object.
    window->OnCloseBtnClick();
    StepFrames(12);
    ASSERT_EQ(UIManager::GetUI<XieyiWindow>(), nullptr);
    ASSERT_THAT(services.Take(), ElementsAre("CloseUrlInternal"));

    EXPECT_EQ(Open<XieyiWindow>({std::any(std::string("用户协议"))}), window) << "reused";
    Click(window->m_Btn_close);
    // A click while the exit animation runs changes nothing.
    Click(window->m_Btn_close);
    StepFrames(12);
    EXPECT_EQ(UIManager::GetUI<XieyiWindow>(), nullptr);
    EXPECT_EQ(UIManager::GetHideUI("XieyiWindow"), window);
    EXPECT_THAT(services.Take(), ElementsAre("CloseUrlInternal"));
    EXPECT_EQ(window->m_Btn_close->onClick().Count(), 0u) << "no handler stays on a closed window";
}

TEST_F(ShellWindowsTest, WithoutTheOnlineServicesTheHandlersWarnAndTheTitleWindowsStillClose)
{
    ShellServices::Install(nullptr);
    auto* xieyi = Open<XieyiWindow>();
    Click(xieyi->m_Btn_close);
    StepFrames(12);
    EXPECT_EQ(UIManager::GetUI<XieyiWindow>(), nullptr);
    EXPECT_TRUE(Warned("XieyiWindow.OnCloseBtnClick: the online services are not there"));

    auto* web = Open<WebBroserWindow>();
    // Called directly, since the ranking page and not a button asks for this operation.
    web->OnChangeName();
    EXPECT_TRUE(Warned("WebBroserWindow.OnChangeName: the online services are not there"));
    auto* main = Open<MainWindow>();
    Click(main->m_Btn_Download);
    EXPECT_TRUE(Warned("MainWindow.On_Btn_Download_Clicked: the online services are not there"));
    ShellServices::Install(&services);
}

// ---- The web title window ----

class WebShareTest : public ShellWindowsTest {
protected:
    static std::vector<std::filesystem::path> SharedFiles()
    {
        std::vector<std::filesystem::path> files;
        const auto folder = std::filesystem::path(Engine::Application::temporaryCachePath()) / "SharedImages";
        std::error_code error;
        // The folder may not exist before the first share, and that counts as no files. The error
        // code keeps this check from throwing.
        if (!std::filesystem::exists(folder, error)) return files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        return files;
    }
    static bool BackgroundShown(WebBroserWindow& window)
    {
        // A window without the background object counts as not showing it.
        return window.m_Go_ShareBG2.Get() != nullptr && window.m_Go_ShareBG2->activeSelf();
    }
};

TEST_F(WebShareTest, WhateverTheShareAnswersTheBackgroundGoesThePageComesBackAndThePictureIsRemoved)
{
    auto* window = Open<WebBroserWindow>({std::any(std::string("排行榜"))});
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(BackgroundShown(*window)) << "shown only while sharing";
    // Holds each answer until AnswerPending is called, so the test can look at the hidden page,
    // the background and the waiting picture while the share is open.
    Engine::ShareSheet::SetHoldAnswers(true);
    for (const Engine::ShareResult result :
         {Engine::ShareResult::Shared, Engine::ShareResult::NotShared, Engine::ShareResult::Unknown}) {
        Engine::ShareSheet::SetAnswer(result, result == Engine::ShareResult::Shared ? "wechat" : "");
        window->OnClickShare();
        EXPECT_THAT(services.Take(), ElementsAre("TempHide"));
        EXPECT_TRUE(BackgroundShown(*window));
        StepFrames(2);  // the capture runs at the end of the frame
        ASSERT_EQ(Engine::ShareSheet::PendingCount(), 1u);
        ASSERT_EQ(SharedFiles().size(), 1u) << "the picture waits for the sheet";
        EXPECT_TRUE(window->IsSharing());

        ASSERT_EQ(Engine::ShareSheet::AnswerPending(), 1u);
        EXPECT_THAT(services.Take(), ElementsAre("TempShow")) << static_cast<int>(result);
        EXPECT_FALSE(BackgroundShown(*window));
        EXPECT_FALSE(window->IsSharing());
        EXPECT_TRUE(SharedFiles().empty()) << "removed as soon as the share completed";
    }
    const auto requests = Engine::ShareSheet::Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_TRUE(request.isFile);
        EXPECT_TRUE(request.fileReadable) << "the sheet read the picture before it went";
    }
}

TEST_F(WebShareTest, ASecondShareWhileOneIsUnderWayIsDroppedSoThePageStaysHiddenUntilTheFirstEnds)
{
    auto* window = Open<WebBroserWindow>();
    Engine::ShareSheet::SetHoldAnswers(true);
    window->OnClickShare();
    StepFrames(2);
    // This call comes while the first sheet still waits. It must not send a second "TempHide", and
    // the list at the end proves that with exactly one hide and one show.
    window->OnClickShare();
    StepFrames(2);
    EXPECT_EQ(Engine::ShareSheet::PendingCount(), 1u);
    EXPECT_TRUE(Warned("a share is under way"));
    ASSERT_EQ(Engine::ShareSheet::AnswerPending(), 1u);
    EXPECT_THAT(services.Take(), ElementsAre("TempHide", "TempShow"));
}

TEST_F(WebShareTest, AWindowClosedOrGoneBeforeTheSheetAnswersLeavesItsPageHidden)
{
    auto* window = Open<WebBroserWindow>();
    Engine::ShareSheet::SetHoldAnswers(true);
    window->OnClickShare();
    StepFrames(2);
    window->OnCloseBtnClick();
    StepFrames(12);
    ASSERT_EQ(Engine::ShareSheet::AnswerPending(), 1u);
    EXPECT_THAT(services.Take(), ElementsAre("TempHide", "CloseUrlInternal")) << "no page over a closed window";
    EXPECT_FALSE(BackgroundShown(*window));
    EXPECT_FALSE(window->IsSharing());
    EXPECT_TRUE(SharedFiles().empty());

    // A closed window shares nothing (a ranking command may still reach it).
    window->OnClickShare();
    StepFrames(2);
    EXPECT_TRUE(services.Take().empty());
    EXPECT_EQ(Engine::ShareSheet::Requests().size(), 1u);

    window = Open<WebBroserWindow>();
    window->OnClickShare();
    StepFrames(2);
    // The window is destroyed while its sheet is open, so `window` must not be used below. The
    // late answer still removes the picture, but there is no page left to show again.
    UIManager::CloseAndDestroyUIWindow<WebBroserWindow>(false);
    StepFrames(2);
    ASSERT_EQ(Engine::ShareSheet::AnswerPending(), 1u);
    EXPECT_THAT(services.Take(), ElementsAre("TempHide"));
    EXPECT_TRUE(SharedFiles().empty());
}

TEST_F(WebShareTest, TheRankingPageOperationsAreTakenByNameAndNothingElseIs)
{
    auto* window = Open<WebBroserWindow>();
    ASSERT_NE(window, nullptr);
    Engine::ShareSheet::SetHoldAnswers(true);
    EXPECT_EQ(Engine::SendMessage(window->sceneObject(), "OnChangeName"), 1);
    EXPECT_THAT(services.Take(), ElementsAre("SendGameRankUserRequest"));
    // Names must match exactly: other case, a trailing space and the empty name reach nothing.
    // OnCloseBtnClick is a real method of the window, yet it cannot be called by name.
    for (const char* other : {"onchangename", "OnChangeName ", "OnCloseBtnClick", "ShareGame", ""})
        EXPECT_EQ(Engine::SendMessage(window->sceneObject(), other), 0) << other;
    EXPECT_TRUE(services.Take().empty());
    EXPECT_EQ(Engine::SendMessage(window->sceneObject(), "OnClickShare"), 1);
    EXPECT_THAT(services.Take(), ElementsAre("TempHide"));
    StepFrames(2);
    ASSERT_EQ(Engine::ShareSheet::AnswerPending(), 1u);
    EXPECT_THAT(services.Take(), ElementsAre("TempShow"));
}

}  // namespace
}  // namespace Quillborne::App::Testing
