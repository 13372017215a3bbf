#include "online/ad/AdMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/component/TimeComponent.h"
#include "app/component/TimerComponent.h"
#include "app/data/AppData.h"
#include "app/table/AdPlacementTableConfig.h"
#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "online/ad/AdLoadingWindow.h"
#include "online/ad/NativeAdListener.h"
#include "online/ad/ReportHop.h"
#include "online/ad/RewardedVideoListener.h"
#include "online/state/NetData.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/ads/AdSdk.h"
#include "services/config/BuildSettings.h"
#include "services/device/SDKTools.h"
#include "ui/windows/UIManager.h"

#include <algorithm>

namespace Quillborne::AppComponent {

namespace {

using Framework::Log;
using Framework::UI::UIManager;

// Without an SDK every request fails at once (through the usual hop).
constexpr std::string_view NoSdkMessage = "AdMgr: no ad SDK is installed; the request is not made";

std::shared_ptr<Engine::AdSdk> Sdk() { return Engine::AdSdk::Current(); }

bool IsLowerHex32(const std::string& text)
{
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

Engine::AdExtras RewardedExtras(const std::string& uid) { return {{std::string(AdMgr::UserIdExtra), uid}}; }

}  // namespace

// ---- Steps ----

std::optional<std::string> AdMgr::AdAppKey()
{
    const std::string key = Framework::BuildSettings::Instance().Get(AdAppKeySetting);
    if (IsLowerHex32(key)) return key;
    // The value never goes to the log, right or wrong.
    Log::Error(std::string("AdMgr: the setting \"") + std::string(AdAppKeySetting) + "\" is " +
               (key.empty() ? "missing" : "not 32 lower-case hexadecimal characters"));
    return std::nullopt;
}

void AdMgr::GetUid()
{
    _uid = AppBoot::DataRecord != nullptr ? AppBoot::DataRecord->GetString(std::string(UidSetting), "") : std::string();
    if (!_uid.empty()) return;
    // The device id identifies the user to the ad network: it goes out only once the user has
    // agreed to the privacy terms and that consent is stored.
    const bool consent = App::AppData::CoreData != nullptr && App::AppData::CoreData->GetIsPrivacyAgree();
    if (consent) _uid = Framework::SDKTools::Instance().GetDeviceID();
    if (_getUidTime < MaxUidRereads && AppBoot::Timer != nullptr) {
        (void)AppBoot::Timer->Post2Real(
            [](int) {
                AdMgr& manager = AdMgr::Instance();
                ++manager._getUidTime;
                manager.GetUid();
            },
            UidRereadSeconds);
    }
}

std::optional<std::string> AdMgr::PlacementOf(AdSlotEnum adSlot)
{
    const int id = static_cast<int>(adSlot);
    std::shared_ptr<const App::AdPlacementTableConfig> row;
    if (AppBoot::TableConfig != nullptr) row = AppBoot::TableConfig->TryGet<App::AdPlacementTableConfig>(id);
    if (row == nullptr || !row->AndroidId || row->AndroidId->empty()) {
        Log::Error("AdMgr: ad slot " + std::to_string(id) + " has no placement id in AdPlacementTableConfig");
        return std::nullopt;
    }
    return *row->AndroidId;
}

std::string AdMgr::GetSlotId(AdSlotEnum adSlot) { return PlacementOf(adSlot).value_or(std::string()); }

std::optional<AdMgr::Target> AdMgr::TargetOf(AdSlotEnum adSlot)
{
    std::optional<std::string> placement = PlacementOf(adSlot);
    if (!placement) return std::nullopt;
    auto sdk = Sdk();
    if (!sdk) {
        Log::Error(std::string(NoSdkMessage));
        return std::nullopt;
    }
    return Target{std::move(*placement), std::move(sdk)};
}

void AdMgr::OpenAdLoadingWindow()
{
    if (UIManager::GetUI<AdLoadingWindow>() == nullptr) (void)UIManager::OpenUIWindowSync<AdLoadingWindow>();
}

void AdMgr::CloseAdLoadingWindow()
{
    if (UIManager::GetUI<AdLoadingWindow>() != nullptr) UIManager::CloseUIWindow<AdLoadingWindow>(true);
}

void AdMgr::FailThroughHop(const Action& loadError)
{
    ReportHop::Post(loadError, RewardedVideoListener::LoadFailedDelay);
}

// ---- Public operations ----

void AdMgr::InitAd()
{
    _getUidTime = 0;
    GetUid();
    auto sdk = Sdk();
    if (!sdk) {
        Log::Error(std::string(NoSdkMessage));
        return;
    }
    sdk->SetChannel(Framework::SDKTools::Instance().GetChannelID());
    sdk->SetDebugLog(false);
    const std::optional<std::string> appId = PlacementOf(AdSlotEnum::AppId);
    const std::optional<std::string> appKey = AdAppKey();
    if (appId && appKey) sdk->Init(*appId, *appKey);
    if (AppBoot::Timer != nullptr) {
        (void)AppBoot::Timer->Post2Scale([](int) { AdMgr::Instance().LoadNativeAd(AdSlotEnum::OneNative, nullptr); },
                                         NativePreloadSeconds);
    }
}

void AdMgr::LoadReward(AdSlotEnum adSlot, Action success, Action fail)
{
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) {
        FailThroughHop(fail);
        return;
    }
    const auto& [placement, sdk] = *target;
    if (sdk->IsRewardedReady(placement)) return;
    auto listener = std::make_shared<RewardedVideoListener>(std::move(success), std::move(fail));
    sdk->SetRewardedListener(listener);
    listener->ExpectLoad(sdk->LoadRewarded(placement, RewardedExtras(_uid)));
}

void AdMgr::ShowReward(AdSlotEnum adSlot, Action loadSuccess, Action loadError, Action showStart, Action showEnd,
                       Action showError, Action adClose, Action adClick, Action adReward)
{
    // A slot that cannot be shown opens no window and records no start.
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) {
        FailThroughHop(loadError);
        return;
    }
    const auto& [placement, sdk] = *target;
    if (AppBoot::Time != nullptr) App::NetData::Instance().SetRewardAdStartTimeStamp(AppBoot::Time->GetLocalTimeStampMillisecondsString());
    OpenAdLoadingWindow();

    // The loading window goes before the caller hears that playback started.
    Action start = [showStart = std::move(showStart)] {
        AdMgr::Instance().CloseAdLoadingWindow();
        ReportHop::RunGuarded(showStart);
    };

    if (sdk->IsRewardedReady(placement)) {
        auto listener = std::make_shared<RewardedVideoListener>(std::move(loadSuccess), std::move(loadError), std::move(start),
                                                                std::move(showEnd), std::move(showError), std::move(adClose),
                                                                std::move(adClick), std::move(adReward));
        sdk->SetRewardedListener(listener);
        listener->ExpectShow(sdk->ShowRewarded(placement));
        return;
    }

    auto listener = std::make_shared<RewardedVideoListener>(nullptr, std::move(loadError), std::move(start), std::move(showEnd),
                                                            std::move(showError), std::move(adClose), std::move(adClick),
                                                            std::move(adReward));
    // One show per ShowReward: the listener expects this one load and hands on only its first
    // report, so this runs once at most.
    listener->_loadSuccess = [loadSuccess = std::move(loadSuccess), placement = placement,
                              weak = std::weak_ptr<RewardedVideoListener>(listener)] {
        ReportHop::RunGuarded(loadSuccess);
        auto self = weak.lock();
        auto current = Sdk();
        // Replaced meanwhile: the newer request owns the SDK's listener now.
        if (!self || !current || current->RewardedListener() != self) return;
        self->ExpectShow(current->ShowRewarded(placement));
    };
    sdk->SetRewardedListener(listener);
    listener->ExpectLoad(sdk->LoadRewarded(placement, RewardedExtras(_uid)));
}

bool AdMgr::IsNativeAdReady(AdSlotEnum adSlot)
{
    const std::optional<std::string> placement = PlacementOf(adSlot);
    auto sdk = Sdk();
    const bool ready = placement && sdk && sdk->IsNativeReady(*placement);
    Engine::Debug::Log(ready ? "True" : "False");
    return ready;
}

void AdMgr::LoadNativeAd(AdSlotEnum adSlot, Action loadSuccess)
{
    NativePlayerAdState = AdState::Load;
    const std::optional<Target> target = TargetOf(adSlot);
    if (!target) return;
    const auto& [placement, sdk] = *target;
    if (IsNativeAdReady(adSlot)) {
        ReportHop::RunGuarded(loadSuccess);
        return;
    }
    if (callbackListener == nullptr) {
        callbackListener = std::make_shared<NativeAdListener>();
        sdk->SetNativeListener(callbackListener);
    }
    callbackListener->OnNativeAdLoad = std::move(loadSuccess);
    (void)sdk->LoadNative(placement, {{"native_width", "960"}, {"native_height", "600"}, {"native_in_pixels", "0"}});
}

}  // namespace Quillborne::AppComponent
