/*
 * Runs a real client against an in-process game server and keeps two clocks in step: transfers
 * take real time, while delays and time-outs count game time. Setting up brings the asset system
 * to life first, then starts the simulator and points the client at it; tearing down goes the
 * other way. Stepping with settled frames lets replies arrive before game time moves on, and
 * logging in builds on that to leave no follow-up behind. The remaining helpers read the
 * simulator's journal and the visible UI, or fetch a second user's invite code without going
 * through the client's own requests.
 */
#include "tests/online/login/LoginFixture.h"

#include "app/component/DataNodeComponent.h"
#include "kernel/variable/Variable.h"
#include "online/state/NetData.h"
#include "platform/engine/Application.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/net/WebRequest.h"
#include "ui/messages/FloatMessage.h"
#include "ui/messages/MessageBox.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace Quillborne::Online::Testing {

using AppComponent::AppBoot;
using AppComponent::HTTPNetMgr;

void LoginTest::SetUp()
{
    OnlineTest::SetUp();
    if (HasFatalFailure()) return;
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Recording starts before the client sends anything, because Settle counts time-outs from
    // these lines.
    m_outcomes = std::make_unique<Quillborne::Testing::LogRecorder>();
    const std::filesystem::path built = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles";
    ASSERT_TRUE(std::filesystem::exists(built / "versions.bundle")) << "the sample bundles are not built under " << built;
    m_assets = std::make_unique<Framework::Assets::Assets>();
    m_assets->basePath = built.string() + "/";
    m_assets->platform = "Linux";
    // Empty means the callback has not run yet; a string of no characters means the start
    // succeeded.
    std::optional<std::string> started;
    Framework::Assets::Assets::Initialize([&](const std::string& error) { started = error; });
    // The built-in manifest is copied by the network thread: real time passes between frames.
    ASSERT_TRUE(StepUntil([&] { return started.has_value(); }, 2000, 0)) << "the asset system did not start";
    ASSERT_EQ(*started, "");
    Sim::SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    options.desFieldKey = kDesFieldKey;
    sim = std::make_unique<Sim::GameServerSim>(options);
    ASSERT_GT(sim->Start(), 0);
    UseServer(sim->BaseUrl());
}

void LoginTest::TearDown()
{
    // A SetUp that stopped early leaves no simulator to stop.
    if (sim) {
        sim->ReleaseHeld();
        sim->Stop();
    }
    Framework::UI::FloatMessage::Dispose();
    Framework::UI::MessageBox::Dispose();
    m_assets.reset();
    m_outcomes.reset();
    OnlineTest::TearDown();
}

std::vector<Sim::JournalEntry> LoginTest::Entries(std::string_view family) const
{
    std::vector<Sim::JournalEntry> entries;
    for (Sim::JournalEntry& entry : sim->Journal())
        if (entry.family == family) entries.push_back(std::move(entry));
    return entries;
}

std::vector<std::string> LoginTest::JournalFamilies() const
{
    std::vector<std::string> families;
    for (const Sim::JournalEntry& entry : sim->Journal()) families.push_back(entry.family);
    return families;
}

std::string LoginTest::JournalText() const
{
    std::string text;
    for (const Sim::JournalEntry& entry : sim->Journal())
        text += entry.family + " http " + std::to_string(entry.httpStatus) + " status " + std::to_string(entry.status) + " " +
                entry.verdict + "\n";
    return text;
}

bool LoginTest::WaitForJournal(std::size_t count) const
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sim->Journal().size() < count) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool LoginTest::Settle()
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Running transfers may be as many as the held requests that have not timed out. With 2 held
    // and 1 timed out, 1 may still run. The time-out count never goes down while the held count
    // does after a release: 0 held less 1 timed out is -1, and without the floor of 0 even no
    // transfers would count as unsettled.
    const auto unsettled = [&] {
        int timedOut = 0;
        for (const std::string& line : m_outcomes->Texts(Framework::LogLevel::Info))
            if (line.ends_with(": TimeOut")) ++timedOut;
        // Held ones whose request timed out wait on the simulator with no transfer left.
        return Engine::WebRequest::RunningCount() > std::max(0, sim->HeldCount() - timedOut);
    };
    while (unsettled()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
        Step(0);
    }
    return true;
}

void LoginTest::StepSettled(float seconds, float dt)
{
    // Rounded up to whole frames: 0.75 s at 0.125 s is 6 frames, while 1 s at 0.3 s takes 4 and
    // runs to 1.2 s.
    const int frames = static_cast<int>(std::ceil(seconds / dt));
    for (int frame = 0; frame < frames; ++frame) {
        ASSERT_TRUE(Settle()) << "a transfer did not end: running " << Engine::WebRequest::RunningCount() << ", held "
                              << sim->HeldCount() << ", pending " << Client().PendingRequestCount() << "\n" << JournalText();
        Step(dt);
    }
}

void LoginTest::LogIn()
{
    Client().SendLoginVisitorRequest(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([] { return App::NetData::Instance().IsLogin(); }, 200));
    // The follow-ups go out within 0.4 s of game time; the payout account's user information
    // 0.1 s after its reply: settled frames, so that no reply falls behind the game clock.
    StepSettled(0.75f);
    ASSERT_TRUE(StepUntilIdle());
}

bool LoginTest::StepUntilIdle(int maxFrames, float dt)
{
    // Counts requests already sent. A follow-up still waiting for its delay is not among them, so
    // callers step game time first when they expect one.
    return StepUntil([] { return Client().PendingRequestCount() == 0; }, maxFrames, dt);
}

std::optional<bool> LoginNode()
{
    if (!AppBoot::DataNode->GetNode("PELLAM_LOGIN")) return std::nullopt;
    auto node = AppBoot::DataNode->GetData<Framework::VarBool>("PELLAM_LOGIN");
    if (node == nullptr) return std::nullopt;
    return node->Value();
}

std::vector<std::string> LoginTest::ShownBoxes()
{
    std::vector<std::string> boxes;
    for (const auto& box : Framework::UI::MessageBox::_showed) {
        const std::string title = box->titleText() != nullptr ? box->titleText()->text() : "?";
        const std::string content = box->contentText() != nullptr ? box->contentText()->text() : "?";
        boxes.push_back(title + "|" + content);
    }
    return boxes;
}

std::optional<std::string> LoginTest::ShownToast()
{
    // From the newest toast back, passing over those no longer visible.
    for (auto it = Framework::UI::FloatMessage::_showed.rbegin(); it != Framework::UI::FloatMessage::_showed.rend(); ++it)
        if ((*it)->visible() && (*it)->contentText() != nullptr) return (*it)->contentText()->text();
    return std::nullopt;
}

std::string LoginTest::OtherUsersInviteCode()
{
    // The request as the client signs it, from another device.
    HTTPNetMgr::ParamMap map = Client().GetCommonMap();
    // The device is changed before signing, since the signature is computed from the map and has
    // to match what is sent.
    map["device_id"] = "dev-2";
    map["open_uid"] = "";
    map["app_sign"] = HTTPNetMgr::GetSign(map, kAppSecret);
    httplib::Client http("127.0.0.1", sim->Port());
    const auto reply = http.Post("/Mossfern/api/login/visitor?" + HTTPNetMgr::GetParams(map), "", "text/plain");
    // Failures come back as an empty string, which the tests assert against before they use the
    // code.
    if (!reply || reply->status != 200) return {};
    const nlohmann::json body = nlohmann::json::parse(reply->body, nullptr, false);
    if (body.is_discarded() || body.value("status", 0) != 1000) return {};
    return body["data"]["invite_info"].value("invite_code", std::string());
}

}  // namespace Quillborne::Online::Testing
