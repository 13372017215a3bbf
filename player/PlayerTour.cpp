#include "player/PlayerTour.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/TimeComponent.h"
#include "app/play/AppPlayMgr.h"
#include "kernel/utility/Text.h"
#include "kernel/variable/Variable.h"
#include "online/net/HTTPNetMgr.h"
#include "online/state/NetData.h"
#include "platform/device/Gyroscope.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/TouchGestures.h"
#include "player/PlayerDemo.h"
#include "player/PlayerOnline.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <utility>

namespace Quillborne::Player {

namespace {

using AppComponent::AppBoot;
using AppComponent::HTTPNetMgr;
using Framework::Utility::Text;

// Game time a step may take before the tour gives up on it: past the client's 5 s time-out,
// whose fail action ends the step first.
constexpr float kStepLimitSeconds = 7.0f;
// A step waits for the follow-ups its success hook posts (0.1 to 0.5 s of game time later, on
// the scaled clock) until the last of them has been sent, and then until nothing is pending. A
// follow-up whose own success posts one more (the products reply posting the user information)
// adds the time its reply takes on loopback.
constexpr float kPostMargin = 0.1f;
constexpr float kLoopbackReply = 0.15f;
constexpr float Settle(float lastPost, int chained = 0) { return lastPost + chained * kLoopbackReply + kPostMargin; }
// A step whose follow-ups neither share a family with a later step nor change what the tour
// prints goes on at once; they run beside the next steps. Before the journal is read the last of
// them (0.5 s after its reply) has to have been sent and answered.
constexpr float kLastFollowUps = Settle(0.5f);

// The made-up messenger account and identity of the tour; none of it is ever printed.
constexpr std::string_view kAccessToken = "tour-access-token-7f3a";
constexpr std::string_view kRealName = "王小明";
constexpr std::string_view kNickName = "Tour Player";
constexpr std::string_view kAvatar = "https://cdn.quillborne.example/avatar/tour.png";
constexpr std::string_view kIdNumber = "11010519491231002X";
constexpr std::string_view kOpenId = "tour-open-id-42";

// Two touches and the gyroscope attitude read at each: exact in binary, so the sums are too.
const std::array<Engine::Vector2, 2> kTouches = {Engine::Vector2{120.5f, 640}, Engine::Vector2{360.25f, 1280.5f}};
const Engine::Quaternion kAttitude{0.5f, 0.25f, 0.125f, 0.8f};
// How far back the tour puts the level and rewarded-ad start stamps, in milliseconds.
constexpr std::int64_t kLevelMilliseconds = 42000;
constexpr std::int64_t kAdMilliseconds = 15000;

constexpr std::array<std::string_view, 5> kRankNodes = {"USERRANKINFO_USERNAME", "USERRANKINFO_SCORE", "USERRANKINFO_RANK",
                                                       "USERRANKINFO_LVSCORE", "USERRANKINFO_LVRANK"};

void Say(const std::string& line) { PlayerDemo::Report("tour: " + line); }

// A vector as the touch records travel: each float in the general form with at most seven
// significant digits (%.7G; the player never changes the C locale), joined with ";".
std::string TouchText(const Engine::Vector3& v)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.7G;%.7G;%.7G", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text.data();
}

std::string OrUnset(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : std::string("unset"); }

std::string MoneyText()
{
    const std::string money = App::NetData::Instance().PlayerAccountMoney();
    return money.empty() ? std::string("unset") : money;
}

// A start stamp `back` milliseconds before the time component's local stamp now.
std::string StampBefore(std::int64_t back)
{
    const std::string now = AppBoot::Time != nullptr ? AppBoot::Time->GetLocalTimeStampMillisecondsString() : std::string();
    std::int64_t stamp = 0;
    const auto [end, error] = std::from_chars(now.data(), now.data() + now.size(), stamp);
    if (error != std::errc() || end != now.data() + now.size()) return now;
    return std::to_string(stamp - back);
}

// The product the tour orders: the first buyable one, else the first listed (which the server
// will refuse), else none.
const App::NetData::WithdrawProductsData* ProductToCheck(const App::NetData& net)
{
    const auto& products = net.ProductList();
    if (products == nullptr || products->empty()) return nullptr;
    for (const auto& product : *products)
        if (product.can_buy) return &product;
    return &products->front();
}

int PendingRequests()
{
    const HTTPNetMgr* client = HTTPNetMgr::Existing();
    return client == nullptr ? 0 : client->PendingRequestCount();
}

}  // namespace

bool PlayerTour::Settled() { return !s_active || s_settled; }

void PlayerTour::Awake()
{
    s_active = true;
    s_settled = false;
}

void PlayerTour::Update()
{
    switch (m_stage) {
    case Stage::WaitingForLogin:
        if (!PlayerOnline::Settled()) return;
        if (!PlayerOnline::LoggedIn()) {
            Say("no login, no tour");
            m_stage = Stage::Done;
            s_settled = true;
            return;
        }
        Begin();
        break;
    case Stage::Running:
        PrintCompletions();
        RunSteps();
        break;
    case Stage::ReadingJournal:
        PrintCompletions();
        break;
    case Stage::Done:
        break;
    }
}

void PlayerTour::Begin()
{
    // The login's completions have been printed by the online part.
    m_printed = PlayerOnline::ClientCompletions().size();
    m_steps = Roads();
    m_next = 0;
    m_stepState = StepState::Idle;
    m_stage = Stage::Running;
    Say(Text::Format("{0} requests after the login, one after the other, from frame {1}", m_steps.size(),
                     Engine::Time::frameCount()));
}

void PlayerTour::PrintCompletions()
{
    const std::vector<PlayerOnline::Completion> fresh = PlayerOnline::ClientCompletions(m_printed);
    m_printed += fresh.size();
    for (const PlayerOnline::Completion& c : fresh) {
        Say(c.family + " " + c.outcome);
        m_completions.push_back(c);
        if (m_stage == Stage::Running && m_stepState == StepState::Sent && m_next < m_steps.size() &&
            c.family == m_steps[m_next].family)
            m_familyCompleted = true;
    }
}

void PlayerTour::RunSteps()
{
    const float now = Engine::Time::time();
    // As far as this frame allows: a step that ends may be followed by the next in the same frame.
    for (;;) {
        switch (m_stepState) {
        case StepState::Idle:
            if (m_next < m_steps.size()) {
                SendStep();
                if (m_stepState == StepState::Sent && !m_actionOk.has_value()) return;
                continue;
            }
            // The last follow-ups belong in the journal too.
            if (now - m_endTime < kLastFollowUps || PendingRequests() != 0) return;
            ReadJournal();
            return;
        case StepState::Sent:
            if (StepEnded()) {
                const Step& step = m_steps[m_next];
                if (step.takesActions && !m_actionOk.has_value()) Say(step.family + " answered without running a caller action");
            } else if (now - m_sentTime > kStepLimitSeconds) {
                Say(Text::Format("{0}: no caller action within {1} s of game time", m_steps[m_next].family,
                                 kStepLimitSeconds));
            } else {
                return;
            }
            m_stepState = StepState::Settling;
            m_endTime = now;
            continue;
        case StepState::Settling: {
            const Step& step = m_steps[m_next];
            if (step.settleSeconds > 0 && (now - m_endTime < step.settleSeconds || PendingRequests() != 0)) return;
            m_stepState = StepState::Idle;
            ++m_next;
            try {
                if (step.after) step.after();
            } catch (const std::exception& e) {
                Say(step.family + ": its state could not be read: " + e.what());
            }
            continue;
        }
        }
    }
}

// A step ends at its caller action, or once its family has answered and nothing is pending (no
// order placed in the hook is still on its way).
bool PlayerTour::StepEnded() const { return m_actionOk.has_value() || (m_familyCompleted && PendingRequests() == 0); }

void PlayerTour::SendStep()
{
    Step& step = m_steps[m_next];
    m_actionOk.reset();
    m_familyCompleted = false;
    m_sentTime = Engine::Time::time();
    m_stepState = StepState::Sent;
    if (HTTPNetMgr::Existing() == nullptr) {
        Say(step.family + ": no game-server client in this world");
        m_actionOk = false;
        return;
    }
    // A late action of an earlier step (after its limit) must not end this one.
    Engine::ObjectHandle<PlayerTour> self(this);
    const std::size_t index = m_next;
    const auto action = [self, index](bool ok) -> Action {
        return [self, index, ok] {
            PlayerTour* tour = self.Get();
            if (tour != nullptr && tour->m_next == index && tour->m_stepState == StepState::Sent) tour->m_actionOk = ok;
        };
    };
    try {
        if (step.before) step.before();
        step.send(step.takesActions ? action(true) : Action(), step.takesActions ? action(false) : Action());
    } catch (const std::exception& e) {
        Say(step.family + " refused: " + e.what());
        m_actionOk = false;
    }
}

std::vector<PlayerTour::Step> PlayerTour::Roads()
{
    const auto client = [] { return HTTPNetMgr::Existing(); };
    App::NetData& net = App::NetData::Instance();
    std::vector<Step> steps;

    // ---- Withdrawal: messenger bind, account, products, pre-check (which places the order) ----
    steps.push_back({"WithdrawAccountBindWechat",
                     [this] {
                         m_balanceBefore = MoneyText();
                         Say("balance before the withdrawal " + m_balanceBefore);
                     },
                     [client](Action ok, Action fail) {
                         client()->SendWithdrawAccountBindWechatRequest(std::string(kAccessToken), std::string(kRealName),
                                                                        std::string(kNickName), std::string(kAvatar),
                                                                        std::string(kIdNumber), std::string(kOpenId),
                                                                        std::move(ok), std::move(fail));
                     },
                     true, Settle(0.2f + 0.1f, 1),
                     [&net] {
                         Say(Text::Format("IsBindWechat {0}, WechatNickName {1}", net.IsBindWechat(),
                                          OrUnset(net.WechatNickName())));
                     }});
    steps.push_back({"WithdrawAccountInfo", nullptr,
                     [client](Action ok, Action fail) { client()->SendWithdrawAccountInfoRequest(std::move(ok), std::move(fail)); },
                     true, 0, nullptr});
    steps.push_back({"WithdrawProducts", nullptr,
                     [client](Action ok, Action fail) {
                         client()->SendWithdrawProductsRequest(std::move(ok), std::move(fail), HTTPNetMgr::ProductType::wechat);
                     },
                     true, 0, nullptr});
    steps.push_back({"WithdrawOrderPreCheck",
                     [&net] {
                         const auto& products = net.ProductList();
                         const App::NetData::WithdrawProductsData* product = ProductToCheck(net);
                         Say(Text::Format("{0} products, {1}", products ? products->size() : 0,
                                          product == nullptr ? std::string("none to check")
                                          : Text::Format("checking {0} {1} ({2}buyable)", product->id,
                                                         product->actual_price.value_or("?"), product->can_buy ? "" : "not ")));
                     },
                     [client, &net](Action ok, Action fail) {
                         const App::NetData::WithdrawProductsData* product = ProductToCheck(net);
                         client()->SendWithdrawOrderPreCheckRequest(product != nullptr ? product->id : 0, std::move(ok),
                                                                    std::move(fail));
                     },
                     true, Settle(0.2f),
                     [this] {
                         const std::string after = MoneyText();
                         const bool lower = std::strtod(after.c_str(), nullptr) < std::strtod(m_balanceBefore.c_str(), nullptr);
                         Say(Text::Format("balance before {0}, after {1}: {2}", m_balanceBefore, after,
                                          lower ? "lower" : "not lower"));
                     }});

    // ---- Identity: bind, and the verification query that follows by itself ----
    steps.push_back({"AccountBindIdCard", nullptr,
                     [client](Action ok, Action fail) {
                         client()->SendAccountBindIdCardRequest(std::string(kRealName), std::string(kIdNumber), std::move(ok),
                                                                std::move(fail));
                     },
                     // the verification 0.1 s later (its own follow-ups run beside the next steps)
                     true, Settle(0.1f), [&net] { Say(Text::Format("IsBindIdCard {0}", net.IsBindIdCard())); }});

    // ---- Level-pass red packet: task id, start, two touches, end ----
    steps.push_back({"GetTaskIdLevelPass", nullptr,
                     [client](Action ok, Action fail) { client()->SendGetTaskIdLevelPassRequest(std::move(ok), std::move(fail)); },
                     true, 0,
                     [&net] {
                         Say(Text::Format("LevelPassPacketTaskId {0}, reward {1}", OrUnset(net.LevelPassPacketTaskId()),
                                          OrUnset(net.LevelPassPacketTaskReward())));
                     }});
    steps.push_back({"GameStartLevelPassPacket", nullptr,
                     [client](Action ok, Action fail) {
                         client()->SendGameStartLevelPassPacketRequest(std::move(ok), std::move(fail));
                     },
                     true, 0,
                     [&net] {
                         Say(Text::Format("LevelPassPacketTaskId {0}, TotalLevelNum {1}", OrUnset(net.LevelPassPacketTaskId()),
                                          net.TotalLevelNum()));
                     }});
    steps.push_back({"GameEndLevelPassPacket",
                     [this, &net] {
                         // The recording path of a play: taps through the gesture recogniser, the
                         // gyroscope read at each.
                         App::AppPlayMgr& play = App::AppPlayMgr::Instance();
                         Engine::Gyroscope::SetSupported(true);
                         Engine::Gyroscope::SetAttitude(kAttitude);
                         play.StartRecordNext10Click();
                         for (std::size_t i = 0; i < kTouches.size(); ++i)
                             Engine::TouchGestures::Instance().RaiseFingerTap({static_cast<int>(i), kTouches[i]});
                         play.EndRecordNext10Click();
                         Engine::Gyroscope::Reset();
                         const Engine::Vector3 screen = play.RecordedTapPosition();
                         const Engine::Vector3 gyroscope = play.RecordedTLYPosition();
                         const Engine::Vector3 one{1, 1, 1};
                         m_screen = TouchText(screen);
                         m_gyroscope = TouchText(gyroscope);
                         m_screenPlusOne = TouchText(screen + one);
                         m_gyroscopePlusOne = TouchText(gyroscope + one);
                         net.SetLevelStartTimeStamp(StampBefore(kLevelMilliseconds));
                         Say(Text::Format("{0} touches recorded: screen {1}, gyroscope {2}; level started {3} s ago",
                                          play.RecordedCount(), m_screen, m_gyroscope, kLevelMilliseconds / 1000));
                     },
                     [client](Action ok, Action fail) {
                         client()->SendGameEndLevelPassPacketRequest(std::move(ok), std::move(fail));
                     },
                     true, 0,
                     [this] {
                         // The end sends the sums plus one; the play manager's own stay as recorded.
                         const App::AppPlayMgr& play = App::AppPlayMgr::Instance();
                         const std::string screen = TouchText(play.RecordedTapPosition());
                         const std::string gyroscope = TouchText(play.RecordedTLYPosition());
                         Say(Text::Format("recorded sums after the level-pass end: screen {0}, gyroscope {1}: {2}", screen,
                                          gyroscope, screen == m_screen && gyroscope == m_gyroscope ? "unchanged" : "changed"));
                     }});

    // ---- Random red packet, its doubled task and the ad rewards ----
    steps.push_back({"GetTaskIdRandom", nullptr,
                     [client](Action ok, Action fail) { client()->SendGetTaskIdRandomRequest(std::move(ok), std::move(fail)); },
                     true, 0, nullptr});
    steps.push_back({"GameStartRandomPacket", nullptr,
                     [client](Action ok, Action fail) {
                         client()->SendGameStartRandomPacketRequest(std::move(ok), std::move(fail));
                     },
                     true, 0, [&net] { Say("RandomPacketTaskId " + OrUnset(net.RandomPacketTaskId())); }});
    steps.push_back({"GameEndRandomPacket", nullptr,
                     [client](Action ok, Action fail) { client()->SendGameEndRandomPacketRequest(std::move(ok), std::move(fail)); },
                     true, 0, nullptr});
    steps.push_back({"GetTaskIdRandomDouble",
                     [&net] {
                         net.SetRewardAdStartTimeStamp(StampBefore(kAdMilliseconds));
                         Say(Text::Format("rewarded ad started {0} s ago", kAdMilliseconds / 1000));
                     },
                     [client](Action ok, Action fail) {
                         client()->SendGetTaskIdRandomDoubleRequest(std::move(ok), std::move(fail));
                     },
                     true, 0, [&net] { Say("RandomDoublePacketTaskId " + OrUnset(net.RandomDoublePacketTaskId())); }});
    steps.push_back({"TaskRandomAdReward", nullptr,
                     [client](Action ok, Action fail) { client()->SendTaskRandomAdRewardRequest(std::move(ok), std::move(fail)); },
                     true, 0, nullptr});
    steps.push_back({"TaskLevelPassAdReward", nullptr,
                     [client](Action ok, Action fail) {
                         client()->SendTaskLevelPassAdRewardRequest(std::move(ok), std::move(fail));
                     },
                     true, 0, nullptr});

    // ---- Rank: the start of a game, two uploads without actions, the user's rank ----
    steps.push_back({"GameRank",
                     [client] {
                         client()->GameRankStartGame();
                         Say("GameRankStartGame");
                     },
                     [client](Action, Action) { client()->GameRankUploadNewScore(1280); }, false, 0, nullptr});
    steps.push_back({"GameRank", nullptr, [client](Action, Action) { client()->GameRankUploadNewLevel(12); }, false, 0, nullptr});
    steps.push_back({"GameRankUser", nullptr,
                     [client](Action ok, Action fail) { client()->SendGameRankUserRequest(std::move(ok), std::move(fail)); },
                     true, 0, [] {
                         std::string texts;
                         for (std::string_view key : kRankNodes) {
                             // A node that no reply has written yet does not exist (reading it would throw).
                             std::optional<std::string> text;
                             if (AppBoot::DataNode != nullptr && AppBoot::DataNode->GetNode(key))
                                 if (const auto value = AppBoot::DataNode->GetData<Framework::VarString>(key)) text = value->Value();
                             texts += (texts.empty() ? "" : ", ") + std::string(key) + " " + OrUnset(text);
                         }
                         Say(texts);
                     }});

    // ---- Play start and end, and the task key ----
    steps.push_back({"TaskTaskKey", nullptr,
                     [client](Action ok, Action fail) { client()->SendTaskTaskKeyRequest(std::move(ok), std::move(fail)); },
                     true, 0, nullptr});
    steps.push_back({"GamePlayStart", nullptr,
                     [client](Action ok, Action fail) {
                         client()->SendGamePlayStartRequest("daily", "classic", "1280", std::move(ok), std::move(fail));
                     },
                     true, 0, nullptr});
    steps.push_back({"GamePlayEnd", nullptr,
                     [client](Action ok, Action fail) {
                         client()->SendGamePlayEndRequest("42000", "daily", "t-daily-1", std::move(ok), std::move(fail));
                     },
                     true, 0, nullptr});
    return steps;
}

void PlayerTour::ReadJournal()
{
    m_stage = Stage::ReadingJournal;
    m_journal = Engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(PlayerOnline::ServerPort) + "/__sim/journal");
    m_journal->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerBuffer>());
    m_journal->SetTimeout(10);
    m_journal->SetCompleted([this](Engine::WebRequest& request) { ReportJournal(request); });
    m_journal->SendWebRequest();
}

void PlayerTour::ReportJournal(const Engine::WebRequest& request)
{
    m_stage = Stage::Done;
    s_settled = true;
    const auto* body = dynamic_cast<const Engine::DownloadHandlerBuffer*>(request.downloadHandler());
    const nlohmann::json journal = request.result() == Engine::WebRequestResult::Success && body != nullptr
                                       ? nlohmann::json::parse(body->text(), nullptr, false)
                                       : nlohmann::json();
    if (!journal.is_array()) {
        Say("journal unreadable (HTTP " + std::to_string(request.responseCode()) + ")");
        return;
    }
    std::vector<std::string> violations;
    for (const nlohmann::json& entry : journal) {
        if (!entry.is_object()) continue;
        const std::string family = entry.value("family", std::string("?"));
        if (entry.value("violation", false)) violations.push_back(family + ": " + entry.value("verdict", std::string("?")));
    }
    Say(Text::Format("journal {0} requests, {1} violations", journal.size(), violations.size()));
    for (const std::string& violation : violations) Say("violation " + violation);

    // The tour's requests in the order the simulator received them, each beside the outcome the
    // client logged: the k-th entry of a family goes with the k-th completion of that family.
    std::vector<bool> matched(m_completions.size(), false);
    for (std::size_t i = PlayerOnline::JournalRequests(); i < journal.size(); ++i) {
        const nlohmann::json& entry = journal[i];
        if (!entry.is_object()) continue;
        const std::string family = entry.value("family", std::string("?"));
        std::string outcome = "no completion logged";
        for (std::size_t c = 0; c < m_completions.size(); ++c)
            if (!matched[c] && m_completions[c].family == family) {
                matched[c] = true;
                outcome = m_completions[c].outcome;
                break;
            }
        Say(Text::Format("{0} {1}, verdict {2}", family, outcome, entry.value("verdict", std::string("?"))));
    }
    for (std::size_t c = 0; c < m_completions.size(); ++c)
        if (!matched[c]) Say(m_completions[c].family + " " + m_completions[c].outcome + ", verdict: not in the journal");

    ReportTouches(journal, "GameEndLevelPassPacket", "level-pass end", "recorded sums plus one", m_screenPlusOne,
                  m_gyroscopePlusOne);
    ReportTouches(journal, "GameEndRandomPacket", "random end", "recorded sums", m_screen, m_gyroscope);
}

// The touch texts the simulator decrypted from the last entry of `family` (it keeps them in the
// entry's parameters) beside the ones the tour expects.
void PlayerTour::ReportTouches(const nlohmann::json& journal, const char* family, const char* what, const char* expected,
                               const std::string& screen, const std::string& gyroscope)
{
    const nlohmann::json* end = nullptr;
    for (const nlohmann::json& entry : journal)
        if (entry.is_object() && entry.value("family", std::string()) == family) end = &entry;
    if (end == nullptr) {
        Say(std::string(what) + " not in the journal");
        return;
    }
    const auto decrypted = [end](const char* key) -> std::optional<std::string> {
        const auto params = end->find("params");
        if (params == end->end() || !params->is_object()) return std::nullopt;
        const auto text = params->find(key);
        if (text == params->end() || !text->is_string()) return std::nullopt;
        return text->get<std::string>();
    };
    const std::optional<std::string> sentScreen = decrypted("touch_screen");
    const std::optional<std::string> sentGyroscope = decrypted("touch_gyroscope");
    const bool equal = sentScreen == screen && sentGyroscope == gyroscope;
    Say(Text::Format("{0} touch texts: simulator {1} and {2}, {3} {4} and {5}: {6}", what, sentScreen.value_or("not recorded"),
                     sentGyroscope.value_or("not recorded"), expected, screen, gyroscope, equal ? "equal" : "different"));
}

}  // namespace Quillborne::Player
