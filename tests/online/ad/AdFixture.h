// Fixture of the ad manager's tests: the online fixture with the UI root and the loading
// window's template, the sample placement rows (or the rows a case gives), a fresh ad SDK
// stand-in installed per case, and a recorder of the caller's actions.
#pragma once

#include "online/ad/AdMgr.h"
#include "platform/sdk/ads/AdSdk.h"
#include "tests/online/OnlineFixture.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Quillborne::Online::Testing {

class AdTest : public OnlineTest {
public:
    static constexpr const char* kApp = "sample-app-0001";
    static constexpr const char* kReward = "sample-reward-0001";
    static constexpr const char* kNative = "sample-native-0001";
    static constexpr const char* kInterstitial = "sample-interstitial-0001";
    // Fine enough to tell every report delay apart.
    static constexpr float kDt = 1.0f / 64;

protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the placement table's rows by these JSON lines.
    void UsePlacementRows(const std::string& jsonLines);
    static std::string SampleRows();
    void SetConsent(bool agreed);
    void SetStoredUid(const std::string& uid);

    // An action that records its name (and, for "showStart", whether the loading window was
    // still open then, as "showStart+window").
    AppComponent::AdMgr::Action Note(const std::string& name);
    // ShowReward with every action noted.
    void ShowRewardNoted(AppComponent::AdSlotEnum slot = AppComponent::AdSlotEnum::OneReward, const std::string& prefix = "");
    // Steps frames of kDt until `seconds` of real time have passed.
    void StepReal(float seconds);

    static bool LoadingWindowOpen();
    static int OpenLoadingWindows();
    // The framework's and the engine's error lines since the set-up.
    std::vector<std::string> ErrorLines() const;
    // The lines from the `from`-th logged line on that start with `prefix`.
    std::vector<std::string> LinesFrom(std::size_t from, const std::string& prefix = "Developer ") const;
    // How many times the caller heard `name`.
    long Heard(const std::string& name) const;

    std::shared_ptr<Engine::AdSdk> sdk;
    // Log lines before this one belong to the set-up.
    std::size_t m_setUpLines = 0;
    std::vector<std::string> heard;
    std::vector<std::thread::id> heardOn;
    AppComponent::AdMgr* ads = nullptr;
};

}  // namespace Quillborne::Online::Testing
