// The remote configuration client: the table of the two items and the one template that sends a
// request of either item and completes it exactly once.
#include "online/config/PellamMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/TimerComponent.h"
#include "app/event/IsOpenFullModuleEventArgs.h"
#include "kernel/log/Log.h"
#include "kernel/log/RunGuarded.h"
#include "kernel/utility/Text.h"
#include "online/net/HTTPNetMgr.h"
#include "online/reply/ReplyReader.h"
#include "online/state/NetData.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDelay.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/net/DownloadHandler.h"
#include "platform/net/WebRequest.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/device/LinkCheck.h"
#include "services/device/SDKTools.h"
#include "services/files/AppConfig.h"

#include <algorithm>
#include <any>
#include <exception>
#include <tuple>
#include <utility>

namespace Quillborne::AppComponent {

using Framework::Log;
using Framework::LogLevel;

// One sent request, owned by m_pending. It normally leaves the list when its reply is handled; if
// the time-out comes first, it stays until the transfer ends, so that a late reply can still reach
// the hooks.
struct PellamMgr::PendingRequest {
    std::uint64_t id = 0;
    std::size_t item = 0;
    // The item's pair as it was when this request was sent.
    Action onSuccess;
    Action onFail;
    // -1 means that no time-out is armed.
    TimerId timer = -1;
    // The first of reply and time-out has run the actions.
    bool completed = false;
    // Tells TimeOut whether a completion can still come; if not, the entry is removed there.
    bool transferEnded = false;
    std::unique_ptr<Engine::WebRequest> request;
    Engine::DownloadHandlerBuffer* buffer = nullptr;  // owned by the request
};

namespace {

using FailType = PellamMgr::PellamMsgFailType;

void LogOutcome(std::string_view item, std::string_view outcome)
{
    Log::Write(LogLevel::Info, "pellam " + std::string(item) + ": " + std::string(outcome));
}

// Runs a hook or a caller's action; whatever it throws is logged and goes no further.
template <class F>
void Guarded(std::string_view item, std::string_view what, F&& run)
{
    (void)Framework::RunGuarded(std::forward<F>(run),
                                [&] { return "pellam " + std::string(item) + ": the " + std::string(what); });
}

// One row per item: its key, its record, where its pair and time-out live, its hooks and its
// retry steps.
template <class Record>
struct ItemRow {
    using RecordType = Record;
    std::string_view key;
    // Pointers to members, not values: the table is a compile-time constant, and each template
    // reads the current value from the instance it is given.
    PellamMgr::TimerId PellamMgr::*timer;
    float PellamMgr::*timeOut;
    PellamMgr::Action PellamMgr::*successAction;
    PellamMgr::Action PellamMgr::*failAction;
    void (PellamMgr::*onSuccess)(const Record&);
    void (PellamMgr::*onFail)(FailType);
    void (PellamMgr::*send)();
    // Called when the first attempt of an auto-reconnect load fails; it makes the second attempt
    // or gives up.
    void (PellamMgr::*failFirst)(PellamMgr::Action, PellamMgr::FailAction);
    void (PellamMgr::*failFinal)();
};

// The enumerators are the row numbers of ItemTable::rows and also index m_lastCompleted, so their
// order has to match the order of the rows.
enum ItemIndex : std::size_t { kAppStoreUrlCode, kIsOpenFullModule, kItemCount };

// What the end of a transfer brought.
enum class Reading { Success, StatusFail, ResponseFail, Nothing };

}  // namespace

struct PellamMgr::ItemTable {
    using M = PellamMgr;

    static constexpr auto rows = std::make_tuple(
        ItemRow<Pellam_APPSTORE_URL_CODE>{"APPSTORE_URL_CODE", &M::_timer_APPSTORE_URL_CODE,
                                          &M::_timeOut_APPSTORE_URL_CODE_Second, &M::OnLoad_APPSTORE_URL_CODE_Success,
                                          &M::OnLoad_APPSTORE_URL_CODE_Fail, &M::On_APPSTORE_URL_CODE_Success,
                                          &M::On_APPSTORE_URL_CODE_ConfigFail, &M::LoadPellam_APPSTORE_URL_CODE_Get,
                                          &M::OnLoad_APPSTORE_URL_CODE_Fail_First, &M::OnLoad_APPSTORE_URL_CODE_Fail_Final},
        ItemRow<Pellam_IsOpenFullModule>{"IsOpenFullModule", &M::_timer_IsOpenFullModule,
                                         &M::_timeOut_IsOpenFullModule_Second, &M::OnLoad_IsOpenFullModule_Success,
                                         &M::OnLoad_IsOpenFullModule_Fail, &M::On_IsOpenFullModule_Success,
                                         &M::On_IsOpenFullModule_ConfigFail, &M::LoadPellam_IsOpenFullModule_Get,
                                         &M::OnLoad_IsOpenFullModule_Fail_First, &M::OnLoad_IsOpenFullModule_Fail_Final});
    // This checks the count only; a row in the wrong place would still compile and swap the two
    // items.
    static_assert(std::tuple_size_v<decltype(rows)> == kItemCount);


    // The first failure of a retried request: the caller hears 0, then the second attempt.
    template <std::size_t I>
    static void AutoReconnect(M& self, Action onSuccess, FailAction onFail)
    {
        // Two attempts share the caller's onSuccess, while onFail is told which one failed: 0
        // after the first, 1 after the last. If the second attempt succeeds, the caller hears 0
        // and then its success action.
        const auto& row = std::get<I>(rows);
        self.*row.successAction = onSuccess;
        Engine::ObjectHandle<PellamMgr> handle(&self);
        // The closure keeps its own copies of the caller's actions, because the retry needs them
        // after the item's stored pair may have been replaced. The handle covers a client that is
        // gone by the time the failure arrives.
        self.*row.failAction = [handle, onSuccess, onFail] {
            PellamMgr* alive = handle.Get();
            if (alive == nullptr) return;
            const auto& r = std::get<I>(rows);
            // Guarded, so that a throw from the caller's action does not cancel the second attempt
            // below.
            if (onFail) Guarded(r.key, "fail action", [&] { onFail(0); });
            (alive->*r.failFirst)(onSuccess, onFail);
        };
        (self.*row.send)();
    }

    template <std::size_t I>
    static void FailFirst(M& self, Action onSuccess, FailAction onFail)
    {
        const auto& row = std::get<I>(rows);
        // Without a connection no second request is made: the final failure is logged and the
        // caller hears 1 right after the 0 of the first failure.
        if (!Engine::Application::IsInternetReachable()) {
            (self.*row.failFinal)();
            if (onFail) Guarded(row.key, "fail action", [&] { onFail(1); });
            return;
        }
        self.*row.successAction = std::move(onSuccess);
        Engine::ObjectHandle<PellamMgr> handle(&self);
        // This action ends the chain: it starts no further attempt, so there are at most two.
        self.*row.failAction = [handle, onFail] {
            PellamMgr* alive = handle.Get();
            if (alive == nullptr) return;
            const auto& r = std::get<I>(rows);
            (alive->*r.failFinal)();
            if (onFail) Guarded(r.key, "fail action", [&] { onFail(1); });
        };
        (self.*row.send)();
    }

    // Fails the request at once without sending it (the build cannot sign it).
    template <std::size_t I>
    static void FailUnsent(M& self, std::string_view outcome)
    {
        const auto& row = std::get<I>(rows);
        // A copy is run, not the member: AutoReconnect's action stores a new failAction through
        // FailFirst while it is still running, which would destroy the closure in the middle of
        // its own call.
        const Action onFail = self.*row.failAction;
        LogOutcome(row.key, outcome);
        // The hook comes before the caller's action, as in Complete and TimeOut, so the caller
        // finds the state already updated. No id was given out, so m_lastCompleted stays as it is.
        Guarded(row.key, "fail hook", [&] { (self.*row.onFail)(FailType::ResponseFail); });
        if (onFail) Guarded(row.key, "fail action", onFail);
    }

    template <std::size_t I>
    static void Send(M& self)
    {
        const auto& row = std::get<I>(rows);
        const std::string sign = PellamSign();
        // This failure is reported before Send returns. For an auto-reconnect load both attempts
        // fail this way, so the caller hears 0 and 1 before its load call comes back.
        if (sign.empty()) {
            // The setting's value is a secret: only its name is told.
            Log::Error("pellam " + std::string(row.key) + ": the build setting " + PellamSignSetting + " is not " +
                       std::to_string(PellamSignLength) + " lower-case letters and digits; the request is not sent.");
            return FailUnsent<I>(self, "ResponseFail (no valid RemoteConfigSign)");
        }

        auto pending = std::make_unique<PendingRequest>();
        // Ids only rise, so comparing two of them tells which request is newer; Complete depends
        // on this for late replies.
        const std::uint64_t id = self.m_nextRequestId++;
        pending->id = id;
        pending->item = I;
        // The caller's pair goes with this request: a later request of the item replaces the
        // item's pair, never this one.
        pending->onSuccess = self.*row.successAction;
        pending->onFail = self.*row.failAction;

        Engine::ObjectHandle<PellamMgr> handle(&self);
        if (AppBoot::Timer != nullptr) {
            // The callback carries the id, not a pointer to the entry: if the entry has been
            // removed meanwhile, the lookup finds nothing and the call has no effect.
            pending->timer = AppBoot::Timer->Post2Scale(
                [handle, id](int) {
                    if (PellamMgr* alive = handle.Get()) alive->OnTimeOut(id);
                },
                self.*row.timeOut);
            // A result of 0 means that no timer was posted; it is stored as -1, the same mark as
            // for an idle item.
            if (pending->timer == 0) pending->timer = -1;
        } else {
            Log::Error("pellam " + std::string(row.key) + ": no timer component; the request has no time-out.");
        }
        // The item's field follows its newest request only. An older request still running keeps
        // its timer id in its own entry, so each can be cancelled separately.
        self.*row.timer = pending->timer;

        auto request = std::make_unique<Engine::WebRequest>(GetPellamUrl(row.key, sign), Engine::WebMethod::Get);
        auto buffer = std::make_unique<Engine::DownloadHandlerBuffer>(HTTPNetMgr::kMaxReplyBytes);
        // The raw pointer is taken before the request becomes the buffer's owner; it is valid as
        // long as that request is.
        pending->buffer = buffer.get();
        request->SetDownloadHandler(std::move(buffer));
        request->SetTimeout(HTTPNetMgr::kTransferLimitSeconds);
        request->SetCompleted([handle, id](Engine::WebRequest&) {
            if (PellamMgr* alive = handle.Get()) alive->OnTransferEnded(I, id);
        });
        Engine::WebRequest& sent = *request;
        pending->request = std::move(request);
        // The entry is in the list before the transfer starts, because the completion finds its
        // request only by id. The reference taken above stays good, since moving the unique_ptr
        // does not move the request itself.
        self.m_pending.push_back(std::move(pending));
        sent.SendWebRequest();
    }

    // The end of request `id`'s transfer: read, judged, and handed to the hooks and (unless its
    // time-out came first) to the request's pair.
    template <std::size_t I>
    static void Complete(M& self, std::uint64_t id)
    {
        using Record = typename std::decay_t<decltype(std::get<I>(rows))>::RecordType;
        const auto& row = std::get<I>(rows);
        // Nothing is left to do when the entry is gone.
        PendingRequest* found = self.FindPending(id);
        if (found == nullptr) return;
        found->transferEnded = true;

        Record record;
        std::string outcome;
        // The reply has to be read while the entry still holds the request and its buffer.
        const Reading reading = Read(*found, record, outcome);
        // Completed can only be set here if TimeOut came first, and then the caller's fail action
        // has already been started.
        const bool late = found->completed;

        if (reading == Reading::Nothing) {
            if (late) {
                LogOutcome(row.key, "late reply, " + outcome);
                // The time-out and the transfer are both over, so nothing else would remove the
                // entry.
                self.RemovePending(id);
            } else {
                // Nothing further: the time-out, still armed, reports the failure.
                LogOutcome(row.key, outcome + "; the time-out reports it");
                // Only the transfer is given up; the entry stays so that the timer can find it.
                // The buffer belonged to the request, so its pointer is cleared too. When the
                // time-out comes, it sees transferEnded and removes the entry.
                found->request.reset();
                found->buffer = nullptr;
            }
            return;
        }

        // The entry leaves the list before any hook or action runs, since these may send a new
        // request and change m_pending. The local owner keeps the pair alive until the end of this
        // method.
        std::unique_ptr<PendingRequest> pending = self.TakePending(id);
        if (late) {
            // Its actions have run at the time-out; the hooks hear the reply unless a newer
            // request of the item has completed since.
            if (self.m_lastCompleted[I] > id) {
                // Example: request 5 times out, then 6 is sent and completes, so the last
                // completed id is 6. A reply to 5 arriving now is dropped, so that old data does
                // not overwrite newer. If 6 were still running, the last id would be 5 and the
                // reply would reach the hooks.
                LogOutcome(row.key, "late reply dropped (" + outcome + "; a newer request completed)");
                return;
            }
            LogOutcome(row.key, "late reply, " + outcome);
        } else {
            // Cancelled before anything is reported, so the time-out cannot report the same
            // request again.
            self.CancelRequestTimer(*pending, self.*row.timer);
            pending->completed = true;
            // The maximum is kept because requests may finish out of order: if 5 completes on time
            // after 6, the value stays 6.
            self.m_lastCompleted[I] = std::max(self.m_lastCompleted[I], id);
            LogOutcome(row.key, outcome);
        }
        // The hook runs before the caller's action, so a success action of IsOpenFullModule
        // already finds the new value in NetData.
        if (reading == Reading::Success)
            Guarded(row.key, "success hook", [&] { (self.*row.onSuccess)(record); });
        else
            Guarded(row.key, "fail hook", [&] {
                (self.*row.onFail)(reading == Reading::StatusFail ? FailType::StatusFail : FailType::ResponseFail);
            });
        // The caller has been told of a failure at the time-out, so even a late success goes no
        // further than the hook.
        if (late) return;
        const Action& action = reading == Reading::Success ? pending->onSuccess : pending->onFail;
        if (action) Guarded(row.key, reading == Reading::Success ? "success action" : "fail action", action);
    }

    template <std::size_t I>
    static void TimeOut(M& self, std::uint64_t id)
    {
        const auto& row = std::get<I>(rows);
        PendingRequest* found = self.FindPending(id);
        // Whichever of reply and time-out comes first wins; the other one stops here or is treated
        // as late in Complete.
        if (found == nullptr || found->completed) return;
        // Cleared only if the item's field still names this request's timer; a newer request may
        // have put its own there.
        if (self.*row.timer == found->timer) self.*row.timer = -1;
        found->timer = -1;
        found->completed = true;
        self.m_lastCompleted[I] = std::max(self.m_lastCompleted[I], id);
        // Copied, because the entry may be removed just below, and the hook may change the list
        // before the action runs.
        const Action onFail = found->onFail;
        // A transfer still running stays: its reply is handled again when it comes.
        if (found->transferEnded) self.RemovePending(id);
        LogOutcome(row.key, "TimeOut");
        Guarded(row.key, "fail hook", [&] { (self.*row.onFail)(FailType::TimeOut); });
        if (onFail) Guarded(row.key, "fail action", onFail);
    }

    template <class Record>
    static Reading Read(const PendingRequest& pending, Record& record, std::string& outcome)
    {
        // The result decides when the caller hears: StatusFail and ResponseFail end the request at
        // once, while Nothing leaves an unanswered caller to the time-out. The request is null
        // once an earlier completion has released it.
        const Engine::WebRequest* request = pending.request.get();
        if (request == nullptr) {
            outcome = "no response";
            return Reading::Nothing;
        }
        const Engine::WebRequestResult result = request->result();
        // The size limit is tested before the body is touched, so a cut-off reply is never parsed.
        // The shift by 20 turns bytes into MiB for the message: 2097152 becomes 2.
        if (result == Engine::WebRequestResult::DataProcessingError ||
            (pending.buffer != nullptr && pending.buffer->exceededLimit())) {
            outcome = "reply over " + std::to_string(HTTPNetMgr::kMaxReplyBytes >> 20) + " MiB, not read";
            return Reading::Nothing;
        }
        // ProtocolError is let through because an HTTP answer did arrive; the status code below
        // then judges it, so a 404 becomes ResponseFail and not "no response".
        if (result != Engine::WebRequestResult::Success && result != Engine::WebRequestResult::ProtocolError) {
            outcome = "no response";
            return Reading::Nothing;
        }
        const long http = request->responseCode();
        if (!Engine::WebRequest::IsSuccessCode(http)) {
            outcome = "ResponseFail (HTTP " + std::to_string(http) + ")";
            return Reading::ResponseFail;
        }
        const std::string body = pending.buffer != nullptr ? pending.buffer->text() : std::string();
        std::string error;
        if (body.empty()) {
            outcome = "reply without a body (HTTP " + std::to_string(http) + "), not read";
            return Reading::Nothing;
        }
        // A body that does not parse counts as Nothing, not as a failed status, so the failure is
        // reported only at the time-out.
        if (!Replies::ReplyReader::Read<Record>(body, record, error)) {
            outcome = "reply does not read (" + error + ")";
            return Reading::Nothing;
        }
        // Only 1000 counts as success. Any other value ends the request at once as StatusFail,
        // although HTTP itself succeeded.
        if (record.status != 1000) {
            outcome = "status " + std::to_string(record.status);
            return Reading::StatusFail;
        }
        outcome = "ok";
        return Reading::Success;
    }
};

// ---- Creation ----

PellamMgr::PellamMgr() = default;
// Defined here and not in the header because PendingRequest is complete only in this file, and
// destroying the owned entries needs the complete type.
PellamMgr::~PellamMgr() = default;

void PellamMgr::OnSingletonInit() {}

void PellamMgr::OnDestroy()
{
    // Nothing of ours may run after the client is gone: transfers end without completions and
    // the time-outs are taken back (with the timer module already shut down, none is left).
    if (AppBoot::Timer != nullptr && AppBoot::Timer->HasModule())
        for (const auto& pending : m_pending)
            if (pending->timer > 0) (void)AppBoot::Timer->Cancel(pending->timer);
    // Clearing destroys the requests together with their entries. The timers have to be cancelled
    // first, since their ids are stored in those entries.
    m_pending.clear();
    ComponentSingleton<PellamMgr>::OnDestroy();
}

// ---- Settings of the build ----

std::string PellamMgr::AppKey() { return HTTPNetMgr::AppKey(); }

bool PellamMgr::IsPellamSignForm(std::string_view sign)
{
    // Explicit ranges refuse upper-case letters and do not depend on the locale, unlike
    // std::isalnum.
    return sign.size() == PellamSignLength &&
           std::all_of(sign.begin(), sign.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::string PellamMgr::PellamSign()
{
    std::string sign = Framework::BuildSettings::Instance().Get(PellamSignSetting);
    // A setting of the wrong form is turned into an empty string, so that Send needs only one test
    // for both missing and malformed.
    if (!IsPellamSignForm(sign)) sign.clear();
    return sign;
}

// Reads the setting afresh; Send calls the other overload with the sign it has already checked.
std::string PellamMgr::GetPellamUrl(std::string_view itemKey) { return GetPellamUrl(itemKey, PellamSign()); }

std::string PellamMgr::GetPellamUrl(std::string_view itemKey, std::string_view pellamSign)
{
    const std::string appKey = AppKey();
    // The URL carries Md532's result for the app key followed by the build's sign, not the sign
    // itself. The order of the two parts matters, as swapping them changes the result.
    const std::string sign = Framework::Encrypt::Md532(appKey + std::string(pellamSign));
    const std::shared_ptr<Framework::AppConfig> config = Framework::AppConfig::Instance();
    // Without a configuration, version 0 is sent and the request still goes out.
    const std::string versionCode = std::to_string(config ? config->VersionCode() : 0);
    const std::string channel = Framework::SDKTools::Instance().GetChannelID();
    // The item key and the channel are percent-encoded, so that characters with a meaning in URLs
    // cannot break the query apart.
    return Framework::BuildSettings::Instance().Get("RemoteConfigHost") +
           Framework::Utility::Text::Format(PellamUrl, appKey, Framework::LinkCheck::PercentEncode(itemKey), sign,
                                            versionCode, Framework::LinkCheck::PercentEncode(channel));
}

// ---- The start of the online services ----

void PellamMgr::InitPellamConfigs()
{
    // The start is a chain of fixed waits, not of replies: this item now, the second after one
    // step, the game-server client after another. The client therefore starts even when both
    // configurations fail or are still on their way.
    LoadPellam_AutoReconnect_APPSTORE_URL_CODE(nullptr, nullptr);
    Engine::ObjectHandle<PellamMgr> handle(this);
    const Engine::DelayHandle first = Engine::MainThreadDelay::Milliseconds(InitStepMilliseconds, [handle] {
        PellamMgr* alive = handle.Get();
        // If this client is gone after the first wait, the chain stops and the game-server client
        // is not started from here.
        if (alive == nullptr) return;
        alive->LoadPellam_AutoReconnect_IsOpenFullModule(nullptr, nullptr);
        // This step captures nothing, so once scheduled it no longer depends on this client being
        // alive.
        const Engine::DelayHandle second = Engine::MainThreadDelay::Milliseconds(InitStepMilliseconds, [] {
            if (HTTPNetMgr* client = HTTPNetMgr::Instance()) client->Init();
            else Log::Error("PellamMgr: the game-server client cannot be made; the online services do not start.");
        });
        if (!second) Log::Error("PellamMgr: no frame driver for the start's wait; the online services do not start.");
    });
    // An empty handle means that the wait was not scheduled, so nothing after it would run.
    if (!first) Log::Error("PellamMgr: no frame driver for the start's wait; the online services do not start.");
}

// ---- Per item ----

void PellamMgr::LoadPellam_AutoReconnect_APPSTORE_URL_CODE(Action onSuccess, FailAction onFail)
{
    ItemTable::AutoReconnect<kAppStoreUrlCode>(*this, std::move(onSuccess), std::move(onFail));
}

void PellamMgr::LoadPellam_AutoReconnect_IsOpenFullModule(Action onSuccess, FailAction onFail)
{
    ItemTable::AutoReconnect<kIsOpenFullModule>(*this, std::move(onSuccess), std::move(onFail));
}

void PellamMgr::LoadPellam_APPSTORE_URL_CODE(Action onSuccess, Action onFail)
{
    // The pair has to be stored before the send, which copies it into the request. Unlike the
    // auto-reconnect form, a failure is reported once and not retried.
    OnLoad_APPSTORE_URL_CODE_Success = std::move(onSuccess);
    OnLoad_APPSTORE_URL_CODE_Fail = std::move(onFail);
    LoadPellam_APPSTORE_URL_CODE_Get();
}

void PellamMgr::LoadPellam_IsOpenFullModule(Action onSuccess, Action onFail)
{
    OnLoad_IsOpenFullModule_Success = std::move(onSuccess);
    OnLoad_IsOpenFullModule_Fail = std::move(onFail);
    LoadPellam_IsOpenFullModule_Get();
}

// Uses whatever pair the item holds: the pair is copied, not cleared, so calling this directly
// runs the actions of the last load again.
void PellamMgr::LoadPellam_APPSTORE_URL_CODE_Get() { ItemTable::Send<kAppStoreUrlCode>(*this); }
void PellamMgr::LoadPellam_IsOpenFullModule_Get() { ItemTable::Send<kIsOpenFullModule>(*this); }

void PellamMgr::OnRequest_APPSTORE_URL_CODE_Config(std::uint64_t id) { ItemTable::Complete<kAppStoreUrlCode>(*this, id); }
void PellamMgr::OnRequest_IsOpenFullModule_Config(std::uint64_t id) { ItemTable::Complete<kIsOpenFullModule>(*this, id); }

// ---- Hooks ----

// The code's value is not kept: only the reply's status tells success from failure.
void PellamMgr::On_APPSTORE_URL_CODE_Success(const Pellam_APPSTORE_URL_CODE& /*record*/) {}
// Empty, but needed: each row of the table has to name a hook for both outcomes.
void PellamMgr::On_APPSTORE_URL_CODE_ConfigFail(PellamMsgFailType /*failType*/) {}

void PellamMgr::On_IsOpenFullModule_Success(const Pellam_IsOpenFullModule& record)
{
    // A reply without the member stores 0 and is still announced.
    App::NetData::Instance().SetIsOpenFullModule(record.data ? record.data->IsOpenFullModule : 0);
    // The value is stored before this test, so without an event component only the announcement is
    // lost. With one, a listener that reads NetData finds the new value.
    if (AppBoot::Event == nullptr) {
        Log::Error(std::string_view("PellamMgr: no event component, the full-module switch is not announced."));
        return;
    }
    AppBoot::Event->Fire(std::any(App::IsOpenFullModuleEventArgs::EventId), App::IsOpenFullModuleEventArgs::Create());
}

// Each kind of failure, time-out included, sets the switch to 0, and no event is fired. A late
// success can still set the real value afterwards and announce it.
void PellamMgr::On_IsOpenFullModule_ConfigFail(PellamMsgFailType /*failType*/) { App::NetData::Instance().SetIsOpenFullModule(0); }

// ---- The retry steps ----

void PellamMgr::OnLoad_APPSTORE_URL_CODE_Fail_First(Action onSuccess, FailAction onFail)
{
    ItemTable::FailFirst<kAppStoreUrlCode>(*this, std::move(onSuccess), std::move(onFail));
}

void PellamMgr::OnLoad_IsOpenFullModule_Fail_First(Action onSuccess, FailAction onFail)
{
    ItemTable::FailFirst<kIsOpenFullModule>(*this, std::move(onSuccess), std::move(onFail));
}

// Only logs. The caller learns of the final failure from FailFirst, which passes 1 to its action.
void PellamMgr::OnLoad_APPSTORE_URL_CODE_Fail_Final() { Log::Error(std::string_view("Pellam:加载配置 APPSTORE_URL_CODE 最终失败")); }
void PellamMgr::OnLoad_IsOpenFullModule_Fail_Final() { Log::Error(std::string_view("Pellam:加载配置 IsOpenFullModule 最终失败")); }

// ---- The shared machinery ----

void PellamMgr::OnTransferEnded(std::size_t item, std::uint64_t id)
{
    // Turns the index known at run time into the matching template. The else branch takes every
    // other index, so a further item needs a branch of its own here and in OnTimeOut.
    if (item == kAppStoreUrlCode) OnRequest_APPSTORE_URL_CODE_Config(id);
    else OnRequest_IsOpenFullModule_Config(id);
}

void PellamMgr::OnTimeOut(std::uint64_t id)
{
    // The timer knows only the id, so the item is read from the entry. If the entry is gone, the
    // request has already been dealt with.
    const PendingRequest* pending = FindPending(id);
    if (pending == nullptr) return;
    if (pending->item == kAppStoreUrlCode) ItemTable::TimeOut<kAppStoreUrlCode>(*this, id);
    else ItemTable::TimeOut<kIsOpenFullModule>(*this, id);
}

PellamMgr::PendingRequest* PellamMgr::FindPending(std::uint64_t id)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const auto& pending) { return pending->id == id; });
    return it == m_pending.end() ? nullptr : it->get();
}

std::unique_ptr<PellamMgr::PendingRequest> PellamMgr::TakePending(std::uint64_t id)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const auto& pending) { return pending->id == id; });
    if (it == m_pending.end()) return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the request with its
    // slot.
    std::unique_ptr<PendingRequest> pending = std::move(*it);
    m_pending.erase(it);
    return pending;
}

// Dropping the returned owner destroys the entry and, if it still holds one, its web request.
void PellamMgr::RemovePending(std::uint64_t id) { (void)TakePending(id); }

void PellamMgr::CancelRequestTimer(PendingRequest& pending, TimerId& itemTimer)
{
    if (pending.timer > 0 && AppBoot::Timer != nullptr) (void)AppBoot::Timer->Cancel(pending.timer);
    // The item is idle again unless a newer request armed its own time-out.
    if (itemTimer == pending.timer) itemTimer = -1;
    // Reset last, because the comparison above needs the old timer id.
    pending.timer = -1;
}

int PellamMgr::PendingRequestCount() const
{
    // Counts the requests whose outcome is still open. One that has timed out but is still
    // transferring remains in m_pending and is not counted.
    return static_cast<int>(std::count_if(m_pending.begin(), m_pending.end(), [](const auto& p) { return !p->completed; }));
}

}  // namespace Quillborne::AppComponent
