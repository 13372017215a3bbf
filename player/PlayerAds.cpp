/*
 * Walks through the ad formats one after another once the login has settled: rewarded video,
 * native preload, banner, interstitial, native ad. Update is the state machine: it polls the
 * loading window and the ad state and gives up on a stage that takes too long, while the ad
 * callbacks report events and start some of the later stages. Success and timeout both end in
 * Finish, which marks the run as settled.
 */
#include "player/PlayerAds.h"

#include "kernel/utility/Text.h"
#include "online/ad/AdLoadingWindow.h"
#include "online/ad/AdMgr.h"
#include "platform/engine/Time.h"
#include "platform/sdk/ads/AdSdk.h"
#include "player/PlayerDemo.h"
#include "player/PlayerOnline.h"
#include "ui/windows/UIManager.h"

#include <memory>

namespace Quillborne::Player {

namespace {

using AppComponent::AdMgr;
using AppComponent::AdSlotEnum;
using Framework::Utility::Text;

// Game time the whole show may take before the player gives up on it.
constexpr float kShowLimitSeconds = 10.0f;
// The native preload comes 2 s of game time after InitAd; the player waits a little longer.
constexpr float kPreloadLimitSeconds = 3.0f;
// Game time each of the other formats may take.
constexpr float kStageLimitSeconds = 5.0f;
// The placement table has no banner row: the interstitial's placement serves the banner.
constexpr AdSlotEnum kBannerSlot = AdSlotEnum::OneInterstitial;

bool LoadingWindowOpen() { return Framework::UI::UIManager::GetUI<AppComponent::AdLoadingWindow>() != nullptr; }

}  // namespace

// Until an instance has woken, s_active is false and there is nothing to wait for, so the answer
// is true.
bool PlayerAds::Settled() { return !s_active || s_settled; }

void PlayerAds::Awake()
{
    s_active = true;
    s_settled = false;
    // A network that always fills: loads answer shortly after, shows play to the end.
    Engine::AdSdk::Options options;
    options.automatic = true;
    options.reloadAfterClose = true;
    Engine::AdSdk::Install(std::make_shared<Engine::AdSdk>(options));
}

void PlayerAds::OnDestroy() { Engine::AdSdk::Install(nullptr); }

void PlayerAds::Update()
{
    switch (m_stage) {
    case Stage::WaitingForLogin:
        if (PlayerOnline::Settled()) StartShow();
        break;
    case Stage::Showing:
        // The window's template loads on the first open, so the window may come a frame later.
        if (!m_windowSeen && LoadingWindowOpen()) {
            m_windowSeen = true;
            PlayerDemo::Report(Text::Format("ad: loading window open on frame {0}", Engine::Time::frameCount()));
        }
        // Both are needed, because the close report may come while the window is still up. A
        // failed load or show sets m_closed as well.
        if (m_closed && !LoadingWindowOpen()) {
            PlayerDemo::Report(
                Text::Format("ad: the rewarded video returned {0} reports to the caller; loading window closed", m_heard));
            // m_showTime is not restarted, so the preload limit counts from InitAd. If the video
            // took 4 s, the 3 s limit has already passed, and the first check must find the native
            // ad loaded or the run finishes.
            m_stage = Stage::WaitingForPreload;
        } else if (Engine::Time::time() - m_showTime > kShowLimitSeconds)
            Finish(Text::Format("ad: no close within {0} s ({1} reports heard; loading window {2})", kShowLimitSeconds,
                                m_heard, LoadingWindowOpen() ? "open" : "closed"));
        break;
    case Stage::WaitingForPreload:
        // Tested before the time limit, so a preload found ready on a late check still counts.
        if (AdMgr::NativePlayerAdState == AdMgr::AdState::Load) {
            PlayerDemo::Report(Text::Format("ad: native ad preloaded on frame {0}, {1} s after InitAd", Engine::Time::frameCount(),
                                            Engine::Time::time() - m_showTime));
            StartBanner();
        } else if (Engine::Time::time() - m_showTime > kPreloadLimitSeconds)
            Finish(Text::Format("ad: no native preload within {0} s of InitAd", kPreloadLimitSeconds));
        break;
    case Stage::Banner:
    case Stage::Interstitial:
        // These two stages move on through their callbacks; here only the timeout is watched.
        if (StageTimedOut()) Finish(Text::Format("ad: no report within {0} s ({1})", kStageLimitSeconds,
                                                 m_stage == Stage::Banner ? "banner" : "interstitial"));
        break;
    case Stage::Native:
        // The load report alone is not enough: the frame size is read from the view, so the view
        // must exist.
        if (m_stageHeard && AdMgr::_nativeAdView != nullptr) {
            PlayerDemo::Report(Text::Format("ad: native ad rendered on frame {0} into a frame {1} x {2}", Engine::Time::frameCount(),
                                            AdMgr::_nativeAdView->Layout().frame.width, AdMgr::_nativeAdView->Layout().frame.height));
            RemoveAll();
        } else if (StageTimedOut())
            Finish(Text::Format("ad: no native ad rendered within {0} s", kStageLimitSeconds));
        break;
    case Stage::Done:
        break;
    }
}

bool PlayerAds::StageTimedOut() const { return Engine::Time::time() - m_stageTime > kStageLimitSeconds; }

void PlayerAds::StartBanner()
{
    m_stage = Stage::Banner;
    m_stageTime = Engine::Time::time();
    // The load callback shows the banner and starts the interstitial at once; this class takes the
    // banner down only in RemoveAll().
    AdMgr::Instance().LoadBannerAd(kBannerSlot, [this] {
        PlayerDemo::Report(Text::Format("ad: banner loaded on frame {0}", Engine::Time::frameCount()));
        AdMgr::Instance().ShowBannerAd(kBannerSlot);
        StartInterstitial();
    });
}

void PlayerAds::StartInterstitial()
{
    m_stage = Stage::Interstitial;
    m_stageTime = Engine::Time::time();
    // Closing and failing both lead to the native ad, so an interstitial error does not end the
    // run.
    AdMgr::Instance().ShowInterstitialAd(
        AdSlotEnum::OneInterstitial,
        [this] {
            PlayerDemo::Report(Text::Format("ad: interstitial closed on frame {0}", Engine::Time::frameCount()));
            StartNative();
        },
        [this] {
            PlayerDemo::Report(Text::Format("ad: interstitial error on frame {0}", Engine::Time::frameCount()));
            StartNative();
        });
}

void PlayerAds::StartNative()
{
    m_stage = Stage::Native;
    m_stageTime = Engine::Time::time();
    // Stage, time and flag are set before the request because the action may run inside
    // LoadNativeAd(); clearing the flag afterwards would lose that report.
    m_stageHeard = false;
    // The preload has made it ready by now, so the action runs at once; else on the load's report.
    AdMgr::Instance().LoadNativeAd(AdSlotEnum::OneNative, [this] {
        PlayerDemo::Report(Text::Format("ad: native ad loaded on frame {0}", Engine::Time::frameCount()));
        m_stageHeard = true;
        AdMgr::Instance().ShowNativeAd(AdSlotEnum::OneNative);
    });
}

void PlayerAds::RemoveAll()
{
    AdMgr& ads = AdMgr::Instance();
    ads.RemoveBannerAd(kBannerSlot);
    ads.RemoveNativeAd(AdSlotEnum::OneNative);
    Finish(Text::Format("ad: banner, interstitial and native ad done and removed on frame {0}", Engine::Time::frameCount()));
}

void PlayerAds::StartShow()
{
    AdMgr& ads = AdMgr::Instance();
    ads.InitAd();
    auto sdk = Engine::AdSdk::Current();
    PlayerDemo::Report(Text::Format("ad: InitAd() on frame {0}: SDK {1}, user id {2}", Engine::Time::frameCount(),
                                    sdk && sdk->IsInitialised() ? "initialised" : "not initialised",
                                    ads.Uid().empty() ? "empty" : "set"));
    m_stage = Stage::Showing;
    m_showTime = Engine::Time::time();
    // Each action gets its own callback that passes its name to Heard(). The names are string
    // literals, so the captured pointers stay valid however late a callback comes.
    auto heard = [this](const char* action) { return [this, action] { Heard(action); }; };
    ads.ShowReward(AdSlotEnum::OneReward, heard("loadSuccess"), heard("loadError"), heard("showStart"), heard("showEnd"),
                   heard("showError"), heard("adClose"), heard("adClick"), heard("adReward"));
    PlayerDemo::Report(Text::Format("ad: ShowReward(OneReward) on frame {0}", Engine::Time::frameCount()));
}

void PlayerAds::Heard(const std::string& action)
{
    // Counts every report, clicks and rewards included, not only the ones that end the show.
    ++m_heard;
    PlayerDemo::Report(Text::Format("ad: {0} on frame {1}{2}", action, Engine::Time::frameCount(),
                                    action == "showStart" ? (LoadingWindowOpen() ? ", loading window open" : ", loading window closed")
                                                          : ""));
    // These three end the show; showEnd alone does not, so Update goes on waiting for the close.
    if (action == "adClose" || action == "loadError" || action == "showError") m_closed = true;
}

void PlayerAds::Finish(const std::string& verdict)
{
    PlayerDemo::Report(verdict);
    m_stage = Stage::Done;
    // The Done stage makes Update idle, and s_settled lets Settled() answer true; being static, it
    // outlives this object.
    s_settled = true;
}

}  // namespace Quillborne::Player
