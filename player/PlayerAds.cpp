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

bool LoadingWindowOpen() { return Framework::UI::UIManager::GetUI<AppComponent::AdLoadingWindow>() != nullptr; }

}  // namespace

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
        if (m_closed && !LoadingWindowOpen()) {
            PlayerDemo::Report(
                Text::Format("ad: the rewarded video returned {0} reports to the caller; loading window closed", m_heard));
            m_stage = Stage::WaitingForPreload;
        } else if (Engine::Time::time() - m_showTime > kShowLimitSeconds)
            Finish(Text::Format("ad: no close within {0} s ({1} reports heard; loading window {2})", kShowLimitSeconds,
                                m_heard, LoadingWindowOpen() ? "open" : "closed"));
        break;
    case Stage::WaitingForPreload:
        if (AdMgr::NativePlayerAdState == AdMgr::AdState::Load)
            Finish(Text::Format("ad: native ad preloaded on frame {0}, {1} s after InitAd", Engine::Time::frameCount(),
                                Engine::Time::time() - m_showTime));
        else if (Engine::Time::time() - m_showTime > kPreloadLimitSeconds)
            Finish(Text::Format("ad: no native preload within {0} s of InitAd", kPreloadLimitSeconds));
        break;
    case Stage::Done:
        break;
    }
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
    auto heard = [this](const char* action) { return [this, action] { Heard(action); }; };
    ads.ShowReward(AdSlotEnum::OneReward, heard("loadSuccess"), heard("loadError"), heard("showStart"), heard("showEnd"),
                   heard("showError"), heard("adClose"), heard("adClick"), heard("adReward"));
    PlayerDemo::Report(Text::Format("ad: ShowReward(OneReward) on frame {0}", Engine::Time::frameCount()));
}

void PlayerAds::Heard(const std::string& action)
{
    ++m_heard;
    PlayerDemo::Report(Text::Format("ad: {0} on frame {1}{2}", action, Engine::Time::frameCount(),
                                    action == "showStart" ? (LoadingWindowOpen() ? ", loading window open" : ", loading window closed")
                                                          : ""));
    if (action == "adClose" || action == "loadError" || action == "showError") m_closed = true;
}

void PlayerAds::Finish(const std::string& verdict)
{
    PlayerDemo::Report(verdict);
    m_stage = Stage::Done;
    s_settled = true;
}

}  // namespace Quillborne::Player
