// The player's rewarded video: once the online part has settled (the login is done), it
// initialises the ad manager and shows a rewarded video on the OneReward slot through the ad
// SDK stand-in in its automatic mode, printing each report as it reaches the caller and that
// the loading window is closed by then, and then waits for the manager's native preload (2 s of
// game time after InitAd) so that it runs while the app's tables are the ones the demo found.
// Then the other formats, one after the other: a banner loaded and shown at the top, an
// interstitial shown (loaded first) until it closes, and the native ad loaded and rendered,
// one printed line per report that reaches the caller; then all three are removed. The demo
// waits until it is done.
#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Quillborne::Player {

class PlayerAds : public Engine::Component {
public:
    // True when no ad part runs in this process, or once it has printed its verdict.
    static bool Settled();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Stage { WaitingForLogin, Showing, WaitingForPreload, Banner, Interstitial, Native, Done };

    void StartShow();
    void Heard(const std::string& action);
    void Finish(const std::string& verdict);
    // The other formats: each stage starts the next once its caller has heard what it waits for.
    void StartBanner();
    void StartInterstitial();
    void StartNative();
    void RemoveAll();
    // The current stage has waited longer than it may.
    bool StageTimedOut() const;

    static inline bool s_active = false;
    static inline bool s_settled = false;

    Stage m_stage = Stage::WaitingForLogin;
    float m_showTime = 0;
    float m_stageTime = 0;
    bool m_stageHeard = false;
    int m_heard = 0;
    bool m_closed = false;
    bool m_windowSeen = false;
};

}  // namespace Quillborne::Player
