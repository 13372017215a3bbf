/*
 * Turns rewarded-video callbacks into runs of the caller's actions, one per kind of report and
 * expected request. Each callback passes its kind, request id and, for failures, its code to
 * Receive, which moves to the main thread; Handle then looks the id up and posts the matching
 * action through ReportHop. The two sorted lists are the shared state: ExpectLoad and ExpectShow
 * fill them, and Handle marks in them what has arrived. An id has to be registered before its
 * report is handled, otherwise that report is dropped for good.
 */
#include "online/ad/RewardedVideoListener.h"

#include "app/boot/AppBoot.h"
#include "kernel/log/Log.h"
#include "online/ad/ReportHop.h"

#include <algorithm>
#include <charconv>

namespace Quillborne::AppComponent {

namespace {

// The error code as a decimal integer; none when it is not one.
std::optional<long long> DecimalCode(const std::string& code)
{
    long long value = 0;
    const char* begin = code.data();
    const char* end = begin + code.size();
    // std::from_chars takes a leading minus but no plus, so one plus is stepped over by hand.
    if (begin != end && *begin == '+') ++begin;
    const auto [at, error] = std::from_chars(begin, end, value);
    // The whole text has to be used up: "2005" and "+2005" give 2005, while "+", "20x" and a
    // number too large for long long give none.
    if (begin == end || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

// The six playback actions stay empty here, and ReportHop::Post drops an empty action, so playback
// reports run nothing.
AdMgr::RewardedVideoListener::RewardedVideoListener(Action loadSuccess, Action loadError)
    : _loadSuccess(std::move(loadSuccess)), _loadError(std::move(loadError))
{
}

AdMgr::RewardedVideoListener::RewardedVideoListener(Action loadSuccess, Action loadError, Action showStart,
                                                    Action showEnd, Action showError, Action adClose, Action adClick,
                                                    Action adReward)
    : _loadSuccess(std::move(loadSuccess)), _loadError(std::move(loadError)), _showStart(std::move(showStart)),
      _showEnd(std::move(showEnd)), _showError(std::move(showError)), _adClose(std::move(adClose)),
      _adClick(std::move(adClick)), _adReward(std::move(adReward))
{
}

AdMgr::RewardedVideoListener::Expected* AdMgr::RewardedVideoListener::Find(std::vector<Expected>& list,
                                                                          Engine::AdRequestId id)
{
    // The search stops at the first id not below the wanted one, so the equality test is needed:
    // with ids 3 and 7, looking for 5 lands on 7 and gives null. The pointer returned holds only
    // until the list next grows.
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const Expected& e, Engine::AdRequestId v) { return e.id < v; });
    return it != list.end() && it->id == id ? &*it : nullptr;
}

void AdMgr::RewardedVideoListener::Add(std::vector<Expected>& list, Engine::AdRequestId id)
{
    // Id 0 is never stored, so a report that carries 0 finds no entry and is dropped.
    if (id == 0) return;
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const Expected& e, Engine::AdRequestId v) { return e.id < v; });
    // Inserting at the found place keeps the order Find relies on. A repeated id leaves the old
    // entry and its seen marks alone.
    if (it == list.end() || it->id != id) list.insert(it, Expected{id, 0});
}

void AdMgr::RewardedVideoListener::ExpectLoad(Engine::AdRequestId id) { Add(m_loads, id); }

void AdMgr::RewardedVideoListener::ExpectShow(Engine::AdRequestId id) { Add(m_shows, id); }

// ---- Reports ----

void AdMgr::RewardedVideoListener::Receive(Report report, Engine::AdRequestId id, const std::string& code)
{
    // The listener stays alive until the report has been handled.
    ReportHop::OnMain([self = shared_from_this(), report, id, code] { self->Handle(report, id, code); });
}

void AdMgr::RewardedVideoListener::Handle(Report report, Engine::AdRequestId id, const std::string& code)
{
    switch (report) {
    case Report::Loaded:
    case Report::LoadFailed: {
        // The first load report of a load of ours; the rest are strays or repeats.
        Expected* load = Find(m_loads, id);
        // For loads, seen is a plain flag shared by both results: after "loaded", a "load failed"
        // with the same id is dropped too.
        if (load == nullptr || load->seen != 0) return;
        load->seen = 1;
        if (report == Report::Loaded) {
            ReportHop::Post(_loadSuccess, LoadedDelay);
            return;
        }
        // The code is checked only for the log; the fail action is posted either way.
        if (!DecimalCode(code)) Framework::Log::Error("AdMgr: a rewarded load failed with a code that is not a number");
        // 2005 (no fill) is a failure like any other: the caller must not wait for nothing.
        ReportHop::Post(_loadError, LoadFailedDelay);
        return;
    }
    default: break;
    }
    Expected* show = Find(m_shows, id);
    // Each kind has its own bit, so kinds do not block one another: PlayStarted is enumerator 2
    // and gives 4, Closed is 7 and gives 128.
    const std::uint32_t bit = 1u << static_cast<unsigned>(report);
    if (show == nullptr || (show->seen & bit) != 0) return;
    // Marked now and not when the action runs, so a repeat that arrives during the delay is
    // dropped as well.
    show->seen |= bit;
    switch (report) {
    case Report::PlayStarted: ReportHop::Post(_showStart, PlayStartedDelay); break;
    case Report::PlayEnded: ReportHop::Post(_showEnd, PlayEndedDelay); break;
    case Report::PlayFailed: ReportHop::Post(_showError, PlayFailedDelay); break;
    case Report::Clicked: ReportHop::Post(_adClick, ClickedDelay); break;
    case Report::Reward: ReportHop::Post(_adReward, RewardDelay); break;
    case Report::Closed: ReportHop::Post(_adClose, ClosedDelay); break;
    default: break;
    }
}

void AdMgr::RewardedVideoListener::OnLoaded(const std::string&, const Engine::AdCallbackInfo& info)
{
    Receive(Report::Loaded, info.requestId, {});
}

void AdMgr::RewardedVideoListener::OnLoadFailed(const std::string&, const std::string& code, const std::string&,
                                                const Engine::AdCallbackInfo& info)
{
    Receive(Report::LoadFailed, info.requestId, code);
}

void AdMgr::RewardedVideoListener::OnPlayStarted(const std::string&, const Engine::AdCallbackInfo& info)
{
    Receive(Report::PlayStarted, info.requestId, {});
}

void AdMgr::RewardedVideoListener::OnPlayEnded(const std::string&, const Engine::AdCallbackInfo& info)
{
    Receive(Report::PlayEnded, info.requestId, {});
}

void AdMgr::RewardedVideoListener::OnPlayFailed(const std::string&, const std::string& code, const std::string&,
                                                const Engine::AdCallbackInfo& info)
{
    Receive(Report::PlayFailed, info.requestId, code);
}

void AdMgr::RewardedVideoListener::OnClicked(const std::string&, const Engine::AdCallbackInfo& info)
{
    Receive(Report::Clicked, info.requestId, {});
}

void AdMgr::RewardedVideoListener::OnRewardGranted(const std::string&, const Engine::AdCallbackInfo& info)
{
    Receive(Report::Reward, info.requestId, {});
}

// The rewarded flag is ignored: the reward action is posted only for OnRewardGranted.
void AdMgr::RewardedVideoListener::OnClosed(const std::string&, bool, const Engine::AdCallbackInfo& info)
{
    Receive(Report::Closed, info.requestId, {});
}

}  // namespace Quillborne::AppComponent
