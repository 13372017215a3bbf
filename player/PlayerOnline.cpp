/*
 * Starts the online services once the main window is up, follows the login to its end and prints a
 * verdict. Two paths meet here: log lines enter through NoteClientLine and are kept as completions
 * under one lock, while Update moves the component through its stages and works on copies of them.
 * The verdict and the completions are static, so other code can ask for them without the
 * component. The journal is read last, and its reply settles a run that got as far as the login.
 */
#include "player/PlayerOnline.h"

#include "kernel/utility/Text.h"
#include "online/config/PellamMgr.h"
#include "online/net/HTTPNetMgr.h"
#include "online/state/NetData.h"
#include "platform/engine/Time.h"
#include "player/PlayerDemo.h"
#include "ui/windows/UIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <mutex>

namespace Quillborne::Player {

using AppComponent::HTTPNetMgr;
using AppComponent::PellamMgr;
using Framework::Utility::Text;

namespace {

// The login's follow-ups are posted 0.2 to 0.4 s after its success, and the payout account's
// user information 0.1 s after that one's reply; a moment more for the last reply.
constexpr float kFollowUpsSeconds = 0.75f;
// Game time after Init by which the start's requests (with their one retry each) have ended.
constexpr float kLoginLimitSeconds = 15.0f;
constexpr std::string_view kClientLine = "http ";
constexpr std::string_view kConfigLine = "pellam ";
constexpr std::size_t kConfigItems = 2;
// The log helper may be called on any thread.
std::mutex s_completionsLock;

// The order in which the start sends its requests; the summary lists them so.
constexpr std::array<std::string_view, 6> kStartOrder = {"VersionCheck", "LoginVisitor",        "GameRankUser",
                                                         "UserInfo",     "WithdrawAccountInfo", "WithdrawProducts"};

}  // namespace

// s_active stays false until Awake, so a process without this component counts as settled from the
// start and nobody waits for it.
bool PlayerOnline::Settled() { return !s_active || s_settled; }

bool PlayerOnline::IsClientLine(std::string_view line) { return line.starts_with(kClientLine) || line.starts_with(kConfigLine); }

// Expects a line that IsClientLine accepted: past the first test the "http " prefix is cut off
// unchecked. Lines that do not fit the format are dropped without a report.
void PlayerOnline::NoteClientLine(std::string_view line)
{
    if (line.starts_with(kConfigLine)) {
        // "pellam {item}: {outcome}"
        line.remove_prefix(kConfigLine.size());
        // The first ": " ends the item, so an outcome may hold one itself: "pellam A: failed:
        // timeout" gives item "A" and outcome "failed: timeout".
        const std::size_t outcomeAt = line.find(": ");
        if (outcomeAt == std::string_view::npos) return;
        std::lock_guard lock(s_completionsLock);
        s_configCompletions.push_back({std::string(line.substr(0, outcomeAt)), std::string(line.substr(outcomeAt + 2))});
        return;
    }
    // "http {Family} {path}: {outcome}"
    line.remove_prefix(kClientLine.size());
    const std::size_t familyEnd = line.find(' ');
    const std::size_t outcomeAt = line.find(": ");
    // The family must end before the outcome starts. Without a path, "Login: ok" has its first
    // space at 5 and ": " at 4, so the line is dropped; "UserInfo /a: ok" has them at 8 and 11 and
    // gives "UserInfo" and "ok".
    if (familyEnd == std::string_view::npos || outcomeAt == std::string_view::npos || outcomeAt < familyEnd) return;
    std::lock_guard lock(s_completionsLock);
    s_completions.push_back({std::string(line.substr(0, familyEnd)), std::string(line.substr(outcomeAt + 2))});
}

std::vector<PlayerOnline::Completion> PlayerOnline::ClientCompletions(std::size_t from)
{
    std::lock_guard lock(s_completionsLock);
    if (from >= s_completions.size()) return {};
    return {s_completions.begin() + static_cast<std::ptrdiff_t>(from), s_completions.end()};
}

std::string PlayerOnline::Summary(std::vector<Completion> completions)
{
    const auto rank = [](const Completion& c) {
        // A family outside kStartOrder gets the end position, 6, and so sorts behind the six known
        // ones; such families are ordered among themselves by name.
        return static_cast<std::size_t>(std::find(kStartOrder.begin(), kStartOrder.end(), c.family) - kStartOrder.begin());
    };
    // Stable, so that a request and its retry, which share a family, stay in the order logged.
    std::stable_sort(completions.begin(), completions.end(), [&](const Completion& a, const Completion& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.family < b.family;
    });
    std::string text;
    for (const Completion& c : completions) text += (text.empty() ? "" : ", ") + c.family + " " + c.outcome;
    return text;
}

void PlayerOnline::Awake()
{
    // The statics outlive an instance, so a new one must clear what an earlier one left.
    s_active = true;
    s_settled = false;
    s_loggedIn = false;
    s_journalRequests = 0;
    std::lock_guard lock(s_completionsLock);
    s_completions.clear();
    s_configCompletions.clear();
}

void PlayerOnline::Update()
{
    switch (m_stage) {
    case Stage::WaitingForMainWindow:
        if (Framework::UI::UIManager::GetUI("MainWindow") != nullptr) StartClient();
        break;
    case Stage::LoggingIn:
        WatchLogin();
        break;
    case Stage::ReadingJournal:
    case Stage::Done:
        break;
    }
}

void PlayerOnline::StartClient()
{
    PellamMgr* config = PellamMgr::Instance();
    if (config == nullptr) {
        PlayerDemo::Report("online: no remote configuration client in this world");
        m_stage = Stage::Done;
        // Settled as well as done: otherwise whoever polls Settled() would wait for a login that
        // is not coming.
        s_settled = true;
        return;
    }
    PlayerDemo::Report(Text::Format(
        "online: PellamMgr.InitPellamConfigs() after the app-play launch, frame {0}, server {1} (HTTPNetMgr.Init follows)",
        Engine::Time::frameCount(), HTTPNetMgr::HTTP_BASE_URL()));
    m_initTime = Engine::Time::time();
    config->InitPellamConfigs();
    m_stage = Stage::LoggingIn;
}

void PlayerOnline::ReportConfiguration()
{
    std::vector<Completion> items;
    {
        std::lock_guard lock(s_completionsLock);
        items = s_configCompletions;
    }
    // In the order the start asks for the items; each item's lines stay in their order.
    std::stable_sort(items.begin(), items.end(), [](const Completion& a, const Completion& b) {
        return a.family == "APPSTORE_URL_CODE" && b.family != "APPSTORE_URL_CODE";
    });
    std::string text;
    for (const Completion& c : items) text += (text.empty() ? "" : ", ") + c.family + " " + c.outcome;
    PlayerDemo::Report(Text::Format("online: remote configuration: {0}; full module switch {1}", text.empty() ? "no reply" : text,
                                    App::NetData::Instance().IsOpenFullModule()));
    m_configReported = true;
}

void PlayerOnline::WatchLogin()
{
    const float now = Engine::Time::time();
    if (!m_configReported) {
        // An item is done at its first success or its second failure (the retry's).
        std::map<std::string, std::pair<int, bool>> items;
        {
            std::lock_guard lock(s_completionsLock);
            for (const Completion& c : s_configCompletions) {
                auto& [failures, ok] = items[c.family];
                if (c.outcome == "ok") ok = true;
                else if (!c.outcome.starts_with("late") && !c.outcome.ends_with("the time-out reports it")) ++failures;
            }
        }
        const auto done = std::count_if(items.begin(), items.end(), [](const auto& item) {
            return item.second.second || item.second.first >= 2;
        });
        if (static_cast<std::size_t>(done) >= kConfigItems) ReportConfiguration();
    }
    // The negative start value marks a login not seen yet, so the time kept is that of the first
    // frame that saw it.
    if (m_loginTime < 0 && App::NetData::Instance().IsLogin()) m_loginTime = now;
    const HTTPNetMgr* client = HTTPNetMgr::Existing();
    const int pending = client == nullptr ? 0 : client->PendingRequestCount();
    // With the login seen at 4.0 s, an idle client at 4.5 s is not enough, as 0.5 is below 0.75;
    // from 4.75 s on it is, once nothing is pending.
    const bool followedUp = m_loginTime >= 0 && now - m_loginTime >= kFollowUpsSeconds && pending == 0;
    if (!followedUp && now - m_initTime < kLoginLimitSeconds) return;
    // Reached with an item still open, for instance one that got no reply: its line must come
    // before the login's.
    if (!m_configReported) ReportConfiguration();
    std::vector<Completion> completions;
    {
        std::lock_guard lock(s_completionsLock);
        completions = s_completions;
    }
    s_loggedIn = followedUp;
    if (followedUp)
        PlayerDemo::Report(Text::Format("online: logged in as open_uid {0}; {1} requests answered: {2}", client->GetOpenUid(),
                                        completions.size(), Summary(completions)));
    else
        PlayerDemo::Report(Text::Format("online: no login within {0} s of game time ({1} requests answered: {2}; {3} pending)",
                                        kLoginLimitSeconds, completions.size(), Summary(completions), pending));
    ReadJournal();
}

void PlayerOnline::ReadJournal()
{
    // Leaving LoggingIn here keeps the next Update from calling WatchLogin again and sending a
    // second request.
    m_stage = Stage::ReadingJournal;
    m_journal = Engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(ServerPort) + "/__sim/journal");
    m_journal->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerBuffer>());
    m_journal->SetTimeout(10);
    m_journal->SetCompleted([this](Engine::WebRequest& request) { ReportJournal(request); });
    m_journal->SendWebRequest();
}

void PlayerOnline::ReportJournal(const Engine::WebRequest& request)
{
    // Set ahead of the checks, so an unreadable journal also ends the wait.
    m_stage = Stage::Done;
    s_settled = true;
    const auto* body = dynamic_cast<const Engine::DownloadHandlerBuffer*>(request.downloadHandler());
    // With exceptions off, malformed text parses to a discarded value; that and the null value of
    // a failed request both fail is_array below.
    const nlohmann::json journal =
        request.result() == Engine::WebRequestResult::Success && body != nullptr
            ? nlohmann::json::parse(body->text(), nullptr, false)
            : nlohmann::json();
    if (!journal.is_array()) {
        PlayerDemo::Report("simulator journal: unreadable (HTTP " + std::to_string(request.responseCode()) + ")");
        return;
    }
    s_journalRequests = journal.size();
    int violations = 0;
    std::string reasons;
    for (const nlohmann::json& entry : journal) {
        if (!entry.is_object() || !entry.value("violation", false)) continue;
        ++violations;
        reasons += "; " + entry.value("family", std::string("?")) + ": " + entry.value("verdict", std::string("?"));
    }
    PlayerDemo::Report(Text::Format("simulator journal: {0} requests, {1} violations{2}", journal.size(), violations, reasons));
}

}  // namespace Quillborne::Player
