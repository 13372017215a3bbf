/*
 * Simulates an ad mediation SDK in memory: game calls change per-format state and go into a log,
 * and reports reach listeners either from the Fire methods or from delayed callbacks in the
 * automatic mode. Loads and shows draw their ids from one counter, and both modes end in Report,
 * which picks the listener slot and fills in the callback information. One mutex, m_lock, guards
 * all state of an instance and is not recursive. Private helpers such as Record, State, Info and
 * Slot therefore expect it to be held, while public methods and the Auto helpers take it
 * themselves and must be called without it.
 */
#include "platform/sdk/ads/AdSdk.h"

#include "platform/engine/MainThreadDelay.h"

#include <algorithm>
#include <type_traits>

namespace Engine {

namespace {

// Guards the g_current pointer alone; the state inside an SDK has its own m_lock.
std::mutex g_currentLock;
std::shared_ptr<AdSdk> g_current;

// The text logged as the detail of a ShowBanner call.
const char* PositionName(BannerPosition position) { return position == BannerPosition::Top ? "Top" : "Bottom"; }

// Maps a listener type to its format at compile time, so a report cannot be paired with the state
// of another format. Types not named here fall through to Native; a new listener type needs its
// own branch here and in Slot.
template <typename Listener>
constexpr AdFormat FormatOf()
{
    if constexpr (std::is_same_v<Listener, RewardedVideoAdListener>)
        return AdFormat::Rewarded;
    else if constexpr (std::is_same_v<Listener, BannerAdListener>)
        return AdFormat::Banner;
    else if constexpr (std::is_same_v<Listener, InterstitialAdListener>)
        return AdFormat::Interstitial;
    else
        return AdFormat::Native;
}

}  // namespace

// Hands out a shared copy, so a caller can go on using the SDK it got even if Install replaces it
// meanwhile.
std::shared_ptr<AdSdk> AdSdk::Current()
{
    std::lock_guard lock(g_currentLock);
    return g_current;
}

// Installing null leaves the process without an SDK. Delayed reports hold an SDK weakly, so they
// do not keep a replaced one alive.
void AdSdk::Install(std::shared_ptr<AdSdk> sdk)
{
    std::lock_guard lock(g_currentLock);
    g_current = std::move(sdk);
}

// ---- The game side ----

AdRequestId AdSdk::NextId() { return ++m_lastId; }

// Needs m_lock held, so that the log order matches the order of the state changes. Callers fill
// Call by position: operation, placement, extras, request id, detail.
void AdSdk::Record(Call call) { m_calls.push_back(std::move(call)); }

void AdSdk::SetChannel(const std::string& channel)
{
    std::lock_guard lock(m_lock);
    Record({"SetChannel", {}, {}, 0, channel});
}

void AdSdk::SetDebugLog(bool enabled)
{
    std::lock_guard lock(m_lock);
    Record({"SetDebugLog", {}, {}, 0, enabled ? "on" : "off"});
}

// Repeated calls are logged again and the flag stays set. Loads and shows do not look at the flag,
// so they work before Init too.
void AdSdk::Init(const std::string& appId, const std::string& appKey)
{
    std::lock_guard lock(m_lock);
    m_initialised = true;
    Record({"Init", appId, {}, 0, appKey});
}

bool AdSdk::IsInitialised() const
{
    std::lock_guard lock(m_lock);
    return m_initialised;
}

// The three public readiness queries go through IsReady, which takes the lock and leaves nothing
// in the log.
bool AdSdk::IsRewardedReady(const std::string& placementId) const { return IsReady(AdFormat::Rewarded, placementId); }

void AdSdk::SetRewardedListener(std::shared_ptr<RewardedVideoAdListener> listener)
{
    std::lock_guard lock(m_lock);
    // Logged before the move below, which would leave `listener` empty and make every call look
    // like a cleared slot.
    Record({"SetRewardedListener", {}, {}, 0, listener ? "" : "null"});
    // The slot's old reference is dropped with m_lock held, so a listener's destructor must not
    // call back into this SDK.
    m_rewarded = std::move(listener);
}

// Common path of the four public loads. It remembers the request and logs it; the placement
// becomes ready later, when a "loaded" report or SetReady marks it.
AdRequestId AdSdk::Load(AdFormat format, const char* operation, const std::string& placementId, const AdExtras& extras)
{
    AdRequestId id = 0;
    bool automatic = false;
    {
        std::lock_guard lock(m_lock);
        id = NextId();
        FormatState& state = State(format);
        // Kept per format, not per placement: after loading A (id 1) and B (id 2), a "loaded"
        // fired for A without a request carries id 2.
        state.lastLoad = id;
        // Replaces the placement's earlier extras, even with empty ones; AfterClose repeats these
        // when it reloads.
        state.lastExtras[placementId] = extras;
        Record({operation, placementId, extras, id, {}});
        // Copied out because the flag is needed after the lock is released.
        automatic = m_options.automatic;
    }
    // Must stay outside the block above: AutoLoaded calls options(), which locks m_lock again and
    // would deadlock.
    if (automatic) AutoLoaded(format, placementId, id);
    return id;
}

// Common path of the rewarded and interstitial shows. Readiness is not checked, so a show of an
// unready placement still gets an id and a log entry. Banners and native ads do not come through
// here, so their lastShow stays 0.
AdRequestId AdSdk::Show(AdFormat format, const char* operation, const std::string& placementId)
{
    std::lock_guard lock(m_lock);
    const AdRequestId id = NextId();
    FormatState& state = State(format);
    state.lastShow = id;
    // Erasing a placement that is not ready does nothing.
    if (m_options.showConsumesReady) state.ready.erase(placementId);
    Record({operation, placementId, {}, id, {}});
    return id;
}

AdRequestId AdSdk::LoadRewarded(const std::string& placementId, const AdExtras& extras)
{
    return Load(AdFormat::Rewarded, "LoadRewarded", placementId, extras);
}

AdRequestId AdSdk::ShowRewarded(const std::string& placementId)
{
    // Has to be read before Show, which by default removes the ready mark; read afterwards, each
    // automatic show would end in a play failure.
    const bool wasReady = IsReady(AdFormat::Rewarded, placementId);
    const AdRequestId id = Show(AdFormat::Rewarded, "ShowRewarded", placementId);
    if (options().automatic) {
        if (wasReady) {
            AutoRewardedShow(placementId, id);
        } else {
            (void)MainThreadDelay::Milliseconds(0, [weak = weak_from_this(), placementId, id] {
                // Delayed even though the outcome is already known, so that the caller has the id
                // before the failure arrives. If the SDK is gone by then, the report is dropped.
                if (auto sdk = weak.lock()) sdk->FireRewardedPlayFailed(placementId, "4001", "no ad is ready for the placement", id);
            });
        }
    }
    return id;
}

void AdSdk::SetBannerListener(std::shared_ptr<BannerAdListener> listener)
{
    std::lock_guard lock(m_lock);
    Record({"SetBannerListener", {}, {}, 0, listener ? "" : "null"});
    m_banner = std::move(listener);
}

AdRequestId AdSdk::LoadBanner(const std::string& placementId, const AdExtras& extras)
{
    return Load(AdFormat::Banner, "LoadBanner", placementId, extras);
}

// Returns no request id, which is why banner reports answer a load. Showing does not use up the
// ready mark, whatever showConsumesReady says.
void AdSdk::ShowBanner(const std::string& placementId, BannerPosition position)
{
    std::lock_guard lock(m_lock);
    m_bannersShown.insert(placementId);
    Record({"ShowBanner", placementId, {}, 0, PositionName(position)});
}

// Has the same effect on the shown set as ShowBanner; the log differs in the operation name and in
// the empty detail.
void AdSdk::ReshowBanner(const std::string& placementId)
{
    std::lock_guard lock(m_lock);
    m_bannersShown.insert(placementId);
    Record({"ReshowBanner", placementId, {}, 0, {}});
}

// Leaves the ready mark alone, so the banner still counts as loaded; RemoveBanner clears both.
void AdSdk::HideBanner(const std::string& placementId)
{
    std::lock_guard lock(m_lock);
    m_bannersShown.erase(placementId);
    Record({"HideBanner", placementId, {}, 0, {}});
}

void AdSdk::RemoveBanner(const std::string& placementId)
{
    std::lock_guard lock(m_lock);
    m_bannersShown.erase(placementId);
    // After a removal the placement is reported as not ready until another "loaded" or SetReady.
    State(AdFormat::Banner).ready.erase(placementId);
    Record({"RemoveBanner", placementId, {}, 0, {}});
}

// Builds the text from the two sets. Loads in progress are not tracked, so isLoading is a
// constant. After a "loaded" and a ShowBanner the result is
// {"isLoading":false,"isReady":true,"shown":true}.
std::string AdSdk::BannerStatus(const std::string& placementId) const
{
    std::lock_guard lock(m_lock);
    const bool ready = State(AdFormat::Banner).ready.contains(placementId);
    const bool shown = m_bannersShown.contains(placementId);
    // The first piece has to be a std::string, since two plain literals or char pointers cannot be
    // joined with +.
    return std::string("{\"isLoading\":false,\"isReady\":") + (ready ? "true" : "false") +
           ",\"shown\":" + (shown ? "true" : "false") + "}";
}

void AdSdk::SetInterstitialListener(std::shared_ptr<InterstitialAdListener> listener)
{
    std::lock_guard lock(m_lock);
    Record({"SetInterstitialListener", {}, {}, 0, listener ? "" : "null"});
    m_interstitial = std::move(listener);
}

AdRequestId AdSdk::LoadInterstitial(const std::string& placementId, const AdExtras& extras)
{
    return Load(AdFormat::Interstitial, "LoadInterstitial", placementId, extras);
}

bool AdSdk::IsInterstitialReady(const std::string& placementId) const
{
    return IsReady(AdFormat::Interstitial, placementId);
}

// Unlike ShowRewarded, this does not consult readiness: in the automatic mode an unready placement
// also gets "shown" and then "closed".
AdRequestId AdSdk::ShowInterstitial(const std::string& placementId)
{
    const AdRequestId id = Show(AdFormat::Interstitial, "ShowInterstitial", placementId);
    if (options().automatic) AutoInterstitialShow(placementId, id);
    return id;
}

void AdSdk::SetNativeListener(std::shared_ptr<NativeAdListener> listener)
{
    std::lock_guard lock(m_lock);
    Record({"SetNativeListener", {}, {}, 0, listener ? "" : "null"});
    m_native = std::move(listener);
}

AdRequestId AdSdk::LoadNative(const std::string& placementId, const AdExtras& extras)
{
    return Load(AdFormat::Native, "LoadNative", placementId, extras);
}

bool AdSdk::IsNativeReady(const std::string& placementId) const { return IsReady(AdFormat::Native, placementId); }

// The view belongs to the caller, as the SDK keeps no reference to it. The layout is passed to the
// view but not logged.
std::shared_ptr<NativeAdView> AdSdk::CreateNativeView(const NativeAdLayout& layout)
{
    std::lock_guard lock(m_lock);
    Record({"CreateNativeView", {}, {}, 0, {}});
    return std::make_shared<NativeAdView>(layout);
}

// Plays the part of a show for native ads: it uses up the ready mark, even when the view is null,
// but draws no id and leaves lastShow as it is.
void AdSdk::RenderNative(const std::string& placementId, const std::shared_ptr<NativeAdView>& view)
{
    {
        std::lock_guard lock(m_lock);
        Record({"RenderNative", placementId, {}, 0, view ? "" : "null"});
        if (m_options.showConsumesReady) State(AdFormat::Native).ready.erase(placementId);
    }
    // Called after the lock is released, so that code run by the view may use the SDK.
    if (view) view->Render(placementId);
}

void AdSdk::CleanNativeView(const std::string& placementId, const std::shared_ptr<NativeAdView>& view)
{
    {
        std::lock_guard lock(m_lock);
        Record({"CleanNativeView", placementId, {}, 0, view ? "" : "null"});
    }
    if (view) view->Clean();
}

// ---- The test side ----

AdSdk::Options AdSdk::options() const
{
    std::lock_guard lock(m_lock);
    return m_options;
}

// Reports already scheduled are not cancelled: their callbacks do not check `automatic` again when
// they run.
void AdSdk::SetOptions(Options options)
{
    std::lock_guard lock(m_lock);
    m_options = options;
}

// Changes the mark without reporting or logging anything. Setting the same value twice has no
// further effect.
void AdSdk::SetReady(AdFormat format, const std::string& placementId, bool ready)
{
    std::lock_guard lock(m_lock);
    if (ready)
        State(format).ready.insert(placementId);
    else
        State(format).ready.erase(placementId);
}

bool AdSdk::IsReady(AdFormat format, const std::string& placementId) const
{
    std::lock_guard lock(m_lock);
    return State(format).ready.contains(placementId);
}

std::vector<AdSdk::Call> AdSdk::Calls() const
{
    std::lock_guard lock(m_lock);
    return m_calls;
}

// Matches the whole operation name and keeps the calls in the order they were made.
std::vector<AdSdk::Call> AdSdk::CallsOf(const std::string& operation) const
{
    std::lock_guard lock(m_lock);
    std::vector<Call> matching;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(matching),
                 [&](const Call& call) { return call.operation == operation; });
    return matching;
}

// Empties the log alone; ready marks, last extras and the id counter carry on, so ids keep rising
// across a clear.
void AdSdk::ClearCalls()
{
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

// The four listener getters return shared copies, which may outlive a later change of the slot.
std::shared_ptr<RewardedVideoAdListener> AdSdk::RewardedListener() const
{
    std::lock_guard lock(m_lock);
    return m_rewarded;
}

std::shared_ptr<BannerAdListener> AdSdk::BannerListener() const
{
    std::lock_guard lock(m_lock);
    return m_banner;
}

std::shared_ptr<InterstitialAdListener> AdSdk::InterstitialListener() const
{
    std::lock_guard lock(m_lock);
    return m_interstitial;
}

std::shared_ptr<NativeAdListener> AdSdk::NativeListener() const
{
    std::lock_guard lock(m_lock);
    return m_native;
}

// A reload made by AfterClose does not count here, since it draws no id and leaves lastLoad
// untouched.
AdRequestId AdSdk::LastLoad(AdFormat format) const
{
    std::lock_guard lock(m_lock);
    return State(format).lastLoad;
}

AdRequestId AdSdk::LastShow(AdFormat format) const
{
    std::lock_guard lock(m_lock);
    return State(format).lastShow;
}

// Needs m_lock held, as it reads the format's state without locking.
AdCallbackInfo AdSdk::Info(AdFormat format, Request request, bool loadReport) const
{
    const FormatState& state = State(format);
    AdCallbackInfo info;
    // An explicit 0 is a value, not an absent request: Request{0} gives id 0, while an empty
    // Request falls back to the last load or show. Reports of the SDK's own reload depend on this
    // difference.
    info.requestId = request.value_or(loadReport ? state.lastLoad : state.lastShow);
    info.values = {{"network", "standin"}, {"requestId", std::to_string(info.requestId)}};
    return info;
}

// ---- Reports ----
// Each takes the listener and the information under the lock and reports outside it: a
// listener may call the SDK back.

template <typename Listener>
std::shared_ptr<Listener>& AdSdk::Slot()
{
    // Needs `if constexpr`: the members have different types, so only the branch that matches
    // Listener can compile. The result refers to the slot itself and must be copied while m_lock
    // is held.
    if constexpr (std::is_same_v<Listener, RewardedVideoAdListener>)
        return m_rewarded;
    else if constexpr (std::is_same_v<Listener, BannerAdListener>)
        return m_banner;
    else if constexpr (std::is_same_v<Listener, InterstitialAdListener>)
        return m_interstitial;
    else
        return m_native;
}

// Listener and Params are deduced from the member pointer, so passing a method such as
// &BannerAdListener::OnLoaded is enough to choose the format and the slot. Args is deduced
// separately because the arguments' types may differ from the method's parameter types, for
// example in const and reference.
template <typename Listener, typename... Params, typename... Args>
void AdSdk::Report(Answers answers, Request request, void (Listener::*report)(Params...), const std::string& placementId,
                   const Args&... args)
{
    constexpr AdFormat format = FormatOf<Listener>();
    std::shared_ptr<Listener> listener;
    AdCallbackInfo info;
    {
        std::lock_guard lock(m_lock);
        // Done before the listener is called, so a readiness query inside OnLoaded already sees
        // the ad, and done even when the slot is empty.
        if (answers == Answers::LoadAndReady) State(format).ready.insert(placementId);
        listener = Slot<Listener>();
        info = Info(format, request, answers != Answers::Show);
    }
    // The local shared copy keeps the listener alive through the call, even if the slot is changed
    // meanwhile. Every listener method takes the placement first, then its own arguments, then the
    // information.
    if (listener) ((*listener).*report)(placementId, args..., info);
}

void AdSdk::FireRewardedLoaded(const std::string& placementId, Request request)
{
    Report(Answers::LoadAndReady, request, &RewardedVideoAdListener::OnLoaded, placementId);
}

// A failure does not clear a ready mark left by an earlier load; the same goes for the other
// formats.
void AdSdk::FireRewardedLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                   Request request)
{
    Report(Answers::Load, request, &RewardedVideoAdListener::OnLoadFailed, placementId, code, message);
}

void AdSdk::FireRewardedPlayStarted(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &RewardedVideoAdListener::OnPlayStarted, placementId);
}

void AdSdk::FireRewardedPlayEnded(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &RewardedVideoAdListener::OnPlayEnded, placementId);
}

void AdSdk::FireRewardedPlayFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                   Request request)
{
    Report(Answers::Show, request, &RewardedVideoAdListener::OnPlayFailed, placementId, code, message);
}

void AdSdk::FireRewardedClicked(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &RewardedVideoAdListener::OnClicked, placementId);
}

// Does not influence a later "closed": FireRewardedClosed passes on the isRewarded it is given.
void AdSdk::FireRewardGranted(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &RewardedVideoAdListener::OnRewardGranted, placementId);
}

void AdSdk::FireRewardedClosed(const std::string& placementId, bool isRewarded, Request request)
{
    Report(Answers::Show, request, &RewardedVideoAdListener::OnClosed, placementId, isRewarded);
    // Runs after the listener has returned, so extras from a load made inside OnClosed are the
    // ones repeated, and that load comes before the reload in the log. It runs without a listener
    // too.
    AfterClose(AdFormat::Rewarded, placementId);
}

void AdSdk::FireBannerLoaded(const std::string& placementId, Request request)
{
    Report(Answers::LoadAndReady, request, &BannerAdListener::OnLoaded, placementId);
}

void AdSdk::FireBannerLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                 Request request)
{
    Report(Answers::Load, request, &BannerAdListener::OnLoadFailed, placementId, code, message);
}

// Reports a refresh without touching the ready mark, unlike FireBannerLoaded.
void AdSdk::FireBannerAutoRefreshed(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &BannerAdListener::OnAutoRefreshed, placementId);
}

void AdSdk::FireBannerAutoRefreshFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                        Request request)
{
    Report(Answers::Load, request, &BannerAdListener::OnAutoRefreshFailed, placementId, code, message);
}

void AdSdk::FireBannerClicked(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &BannerAdListener::OnClicked, placementId);
}

void AdSdk::FireBannerImpression(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &BannerAdListener::OnImpression, placementId);
}

// Only tells the listener: the placement stays in the shown set until HideBanner or RemoveBanner,
// and no reload follows.
void AdSdk::FireBannerClosed(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &BannerAdListener::OnClosed, placementId);
}

void AdSdk::FireBannerCloseButtonTapped(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &BannerAdListener::OnCloseButtonTapped, placementId);
}

void AdSdk::FireInterstitialLoaded(const std::string& placementId, Request request)
{
    Report(Answers::LoadAndReady, request, &InterstitialAdListener::OnLoaded, placementId);
}

void AdSdk::FireInterstitialLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                       Request request)
{
    Report(Answers::Load, request, &InterstitialAdListener::OnLoadFailed, placementId, code, message);
}

// Together with the rewarded "closed", one of the two reports that can start a reload.
void AdSdk::FireInterstitialClosed(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &InterstitialAdListener::OnClosed, placementId);
    AfterClose(AdFormat::Interstitial, placementId);
}

void AdSdk::FireInterstitialClicked(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &InterstitialAdListener::OnClicked, placementId);
}

void AdSdk::FireInterstitialShown(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &InterstitialAdListener::OnShown, placementId);
}

void AdSdk::FireInterstitialShowFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                       Request request)
{
    Report(Answers::Show, request, &InterstitialAdListener::OnShowFailed, placementId, code, message);
}

void AdSdk::FireInterstitialVideoStarted(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &InterstitialAdListener::OnVideoStarted, placementId);
}

void AdSdk::FireInterstitialVideoEnded(const std::string& placementId, Request request)
{
    Report(Answers::Show, request, &InterstitialAdListener::OnVideoEnded, placementId);
}

void AdSdk::FireInterstitialVideoFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                        Request request)
{
    Report(Answers::Show, request, &InterstitialAdListener::OnVideoFailed, placementId, code, message);
}

void AdSdk::FireNativeLoaded(const std::string& placementId, Request request)
{
    Report(Answers::LoadAndReady, request, &NativeAdListener::OnLoaded, placementId);
}

void AdSdk::FireNativeLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                 Request request)
{
    Report(Answers::Load, request, &NativeAdListener::OnLoadFailed, placementId, code, message);
}

// Native reports about what happens on screen also answer the last load, because RenderNative
// draws no id.
void AdSdk::FireNativeCloseButtonClicked(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &NativeAdListener::OnCloseButtonClicked, placementId);
}

void AdSdk::FireNativeImpression(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &NativeAdListener::OnImpression, placementId);
}

void AdSdk::FireNativeClicked(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &NativeAdListener::OnClicked, placementId);
}

void AdSdk::FireNativeVideoStarted(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &NativeAdListener::OnVideoStarted, placementId);
}

void AdSdk::FireNativeVideoEnded(const std::string& placementId, Request request)
{
    Report(Answers::Load, request, &NativeAdListener::OnVideoEnded, placementId);
}

// The percentage is passed on unchanged, without a range check.
void AdSdk::FireNativeVideoProgress(const std::string& placementId, int percent, Request request)
{
    Report(Answers::Load, request, &NativeAdListener::OnVideoProgress, placementId, percent);
}

// ---- Options ----

void AdSdk::AfterClose(AdFormat format, const std::string& placementId)
{
    // Stands in for a load the SDK starts itself. Used for rewarded and interstitial closes; any
    // other format would be logged as LoadInterstitial.
    bool automatic = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_options.reloadAfterClose) return;
        const FormatState& state = State(format);
        auto extras = state.lastExtras.find(placementId);
        // A placement shown without a load has no stored extras and is reloaded with empty ones.
        // Id 0 and the detail "reload" tell this entry from a caller's load.
        Record({format == AdFormat::Rewarded ? "LoadRewarded" : "LoadInterstitial", placementId,
                extras == state.lastExtras.end() ? AdExtras{} : extras->second, 0, "reload"});
        automatic = m_options.automatic;
    }
    // The SDK's own request: its reports carry id 0.
    if (automatic) AutoLoaded(format, placementId, 0);
}

void AdSdk::AutoLoaded(AdFormat format, const std::string& placementId, AdRequestId id)
{
    // Read when the report is scheduled; a later SetOptions does not move it.
    const int delay = options().automaticLoadMilliseconds;
    (void)MainThreadDelay::Milliseconds(delay, [weak = weak_from_this(), format, placementId, id] {
        // Holding the SDK weakly lets a test drop it while a report is pending; the report then
        // does nothing.
        auto sdk = weak.lock();
        if (!sdk) return;
        switch (format) {
        // Passing the id explicitly ties each report to its own load: loads 1 and 2 in quick
        // succession are answered as 1 and 2, though lastLoad is already 2.
        case AdFormat::Rewarded: sdk->FireRewardedLoaded(placementId, id); break;
        case AdFormat::Banner: sdk->FireBannerLoaded(placementId, id); break;
        case AdFormat::Interstitial: sdk->FireInterstitialLoaded(placementId, id); break;
        case AdFormat::Native: sdk->FireNativeLoaded(placementId, id); break;
        }
    });
}

void AdSdk::AutoRewardedShow(const std::string& placementId, AdRequestId id)
{
    // Each step locks the weak pointer anew, so if the SDK goes away midway the remaining steps
    // are skipped, while a running step keeps it alive until its report returns.
    auto play = [weak = weak_from_this(), placementId, id](int step) {
        auto sdk = weak.lock();
        if (!sdk) return;
        switch (step) {
        case 0: sdk->FireRewardedPlayStarted(placementId, id); break;
        case 1: sdk->FireRewardGranted(placementId, id); break;
        case 2: sdk->FireRewardedPlayEnded(placementId, id); break;
        // Step 3, the last one. The close is reported as rewarded because step 1 has granted the
        // reward, and it may lead on to a reload through AfterClose.
        default: sdk->FireRewardedClosed(placementId, true, id); break;
        }
    };
    if (options().wholeSequenceInOneFrame) {
        (void)MainThreadDelay::Milliseconds(0, [play] {
            // Runs all four steps in order inside one callback, so no other main-thread work comes
            // between the reports.
            for (int step = 0; step < 4; ++step) play(step);
        });
        return;
    }
    // One report a frame at the least, a few hundred milliseconds of real time apart.
    for (int step = 0; step < 4; ++step) (void)MainThreadDelay::Milliseconds(step * 250, [play, step] { play(step); });
}

void AdSdk::AutoInterstitialShow(const std::string& placementId, AdRequestId id)
{
    (void)MainThreadDelay::Milliseconds(0, [weak = weak_from_this(), placementId, id] {
        // Both reports carry the id of this show, so a later show does not change which request
        // they answer.
        if (auto sdk = weak.lock()) sdk->FireInterstitialShown(placementId, id);
    });
    (void)MainThreadDelay::Milliseconds(250, [weak = weak_from_this(), placementId, id] {
        // Due 250 ms after the show, well behind "shown"; closing this way also triggers the
        // optional reload.
        if (auto sdk = weak.lock()) sdk->FireInterstitialClosed(placementId, id);
    });
}

}  // namespace Engine
