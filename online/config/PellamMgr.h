// The client of the remote configuration service. At the start of the online services it asks
// for two items, "APPSTORE_URL_CODE" and "IsOpenFullModule" (each with one retry), stores the
// full-module switch in the online user state, announces it, and then starts the game-server
// client. The two items are rows of one table driven by one template (PellamMgr.cpp); the public
// and private names stay per item.
//
// One completion per request: each request copies its item's pair of actions when it is sent and
// keeps its own time-out, so a newer request of the item never takes or drops an older caller's
// pair. The first of reply and time-out completes a request and runs its actions; a reply that
// comes after its own time-out is handled again by the item's hooks only (the actions have run),
// and only while no newer request of the item has completed. Log lines are "pellam {item}:
// {outcome}": never the address, which carries the sign.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"
#include "kernel/singleton/SingletonHolder.h"
#include "services/json/JsonFields.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::AppComponent {

class PellamMgr : public Framework::ComponentSingleton<PellamMgr> {
public:
    static constexpr Framework::SingletonPathAttribute SingletonPath{"[RuvoGames]/PellamMgr"};

    using Action = std::function<void()>;
    using FailAction = std::function<void(int)>;
    using TimerId = std::int64_t;

    enum class PellamMsgFailType { TimeOut = 0, ResponseFail = 1, StatusFail = 2 };

    // ---- Reply records: the JSON keys are the member names ----
    struct APPSTORE_URL_CODE_JSON {
        std::optional<std::string> app_url_code;

        static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("app_url_code", &APPSTORE_URL_CODE_JSON::app_url_code));
    };
    struct APPSTORE_URL_CODE_Data {
        std::shared_ptr<APPSTORE_URL_CODE_JSON> APPSTORE_URL_CODE;

        static constexpr auto JsonFields =
            Framework::Json::Fields(Framework::Json::Field("APPSTORE_URL_CODE", &APPSTORE_URL_CODE_Data::APPSTORE_URL_CODE));
    };
    struct Pellam_APPSTORE_URL_CODE {
        int status = 0;  // 1000 = success
        std::shared_ptr<APPSTORE_URL_CODE_Data> data;

        static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("status", &Pellam_APPSTORE_URL_CODE::status),
                                                        Framework::Json::Field("data", &Pellam_APPSTORE_URL_CODE::data));
    };
    struct IsOpenFullModule_Data {
        int IsOpenFullModule = 0;  // 1 = open

        static constexpr auto JsonFields =
            Framework::Json::Fields(Framework::Json::Field("IsOpenFullModule", &IsOpenFullModule_Data::IsOpenFullModule));
    };
    struct Pellam_IsOpenFullModule {
        int status = 0;  // 1000 = success
        std::shared_ptr<IsOpenFullModule_Data> data;

        static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("status", &Pellam_IsOpenFullModule::status),
                                                        Framework::Json::Field("data", &Pellam_IsOpenFullModule::data));
    };

    // The request address after the host ("RemoteConfigHost"): {0} application key, {1} item
    // key, {2} sign, {3} version code, {4} channel. The item and the channel travel encoded.
    static constexpr const char* PellamUrl =
        "/pellam/api/app/config/v2/{0}/base/prod/?item_key={1}&sign={2}&version_code={3}&channel={4}";
    // The name of the build setting that holds the signing secret, and its length.
    static constexpr const char* PellamSignSetting = "RemoteConfigSign";
    static constexpr std::size_t PellamSignLength = 22;
    // The real-time waits of InitPellamConfigs between its steps.
    static constexpr int InitStepMilliseconds = 10;

    PellamMgr();
    ~PellamMgr() override;

    void OnSingletonInit() override;

    // ---- Settings of the build (never logged) ----
    static std::string AppKey();
    // The signing secret; empty when the setting is not 22 lower-case letters and digits.
    static std::string PellamSign();
    // True when `sign` has the secret's form.
    static bool IsPellamSignForm(std::string_view sign);
    // The whole request address of an item: host + PellamUrl filled in.
    static std::string GetPellamUrl(std::string_view itemKey);

    // The start of the online services: asks for both items (10 ms apart, real time), then
    // 10 ms later starts the game-server client, whatever the replies. Returns at the first wait.
    void InitPellamConfigs();

    // ---- Per item: with one retry (onFail hears 0 after the first failure, 1 after the final
    // one), or once with the caller's pair ----
    void LoadPellam_AutoReconnect_APPSTORE_URL_CODE(Action onSuccess, FailAction onFail);
    void LoadPellam_AutoReconnect_IsOpenFullModule(Action onSuccess, FailAction onFail);
    void LoadPellam_APPSTORE_URL_CODE(Action onSuccess, Action onFail);
    void LoadPellam_IsOpenFullModule(Action onSuccess, Action onFail);

    // Requests sent that neither their reply nor their time-out has completed yet.
    int PendingRequestCount() const;

    // ---- Per item: the timer of the newest pending time-out (-1 none; 0 before the first
    // request), the time-out in seconds of game time, and the pair the next request takes ----
    TimerId _timer_APPSTORE_URL_CODE = 0;
    float _timeOut_APPSTORE_URL_CODE_Second = 5;
    Action OnLoad_APPSTORE_URL_CODE_Success;
    Action OnLoad_APPSTORE_URL_CODE_Fail;
    TimerId _timer_IsOpenFullModule = 0;
    float _timeOut_IsOpenFullModule_Second = 5;
    Action OnLoad_IsOpenFullModule_Success;
    Action OnLoad_IsOpenFullModule_Fail;

protected:
    void OnDestroy() override;

private:
    struct ItemTable;  // the rows of the two items and their template (PellamMgr.cpp)
    struct PendingRequest;

    // ---- The requests ----
    void LoadPellam_APPSTORE_URL_CODE_Get();
    void LoadPellam_IsOpenFullModule_Get();
    // Completion handlers: the transfer of request `id` ended.
    void OnRequest_APPSTORE_URL_CODE_Config(std::uint64_t id);
    void OnRequest_IsOpenFullModule_Config(std::uint64_t id);

    // ---- Hooks: the item's effect on the application, run before the caller's action ----
    void On_APPSTORE_URL_CODE_Success(const Pellam_APPSTORE_URL_CODE& record);
    void On_APPSTORE_URL_CODE_ConfigFail(PellamMsgFailType failType);
    void On_IsOpenFullModule_Success(const Pellam_IsOpenFullModule& record);
    void On_IsOpenFullModule_ConfigFail(PellamMsgFailType failType);

    // ---- The retry steps ----
    void OnLoad_APPSTORE_URL_CODE_Fail_First(Action onSuccess, FailAction onFail);
    void OnLoad_APPSTORE_URL_CODE_Fail_Final();
    void OnLoad_IsOpenFullModule_Fail_First(Action onSuccess, FailAction onFail);
    void OnLoad_IsOpenFullModule_Fail_Final();

    // ---- The shared machinery ----
    void OnTransferEnded(std::size_t item, std::uint64_t id);
    void OnTimeOut(std::uint64_t id);
    static std::string GetPellamUrl(std::string_view itemKey, std::string_view pellamSign);
    PendingRequest* FindPending(std::uint64_t id);
    std::unique_ptr<PendingRequest> TakePending(std::uint64_t id);
    void RemovePending(std::uint64_t id);
    // Takes back the request's own time-out; the item's field goes to -1 if it names that one.
    void CancelRequestTimer(PendingRequest& pending, TimerId& itemTimer);

    std::vector<std::unique_ptr<PendingRequest>> m_pending;
    std::uint64_t m_nextRequestId = 1;
    // Per item: the id of the newest request that completed (0 none), so a late reply of an
    // older request never overwrites what a newer one brought.
    std::uint64_t m_lastCompleted[2] = {0, 0};
};

}  // namespace Quillborne::AppComponent
