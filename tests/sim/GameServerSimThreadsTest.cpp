// The simulator under concurrent clients: one lock keeps users, journal and faults consistent.
#include "SimTestClient.h"

#include <future>
#include <set>

namespace Quillborne::Sim::Testing {
namespace {

TEST(SimThreads, ConcurrentClientsGetDistinctUsersAndAFaultCountedOnce)
{
    SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    GameServerSim sim(options);
    const int port = sim.Start();
    sim.SetFault("VersionCheck", {FaultKind::Http500}, 3, 1);  // exactly one of all the checks
    {
        // The HTTP client builds its response-line pattern once, at its first response: let
        // that happen here, before the clients race for it (the control route is not journaled).
        httplib::Client warmUp("127.0.0.1", port);
        ASSERT_TRUE(warmUp.Get("/__sim/journal"));
    }
    constexpr int kClients = 12;
    std::vector<std::future<std::pair<std::string, int>>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::async(std::launch::async, [port, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(10, 0);
            const std::string device = "dev-" + std::to_string(i);
            const auto login = Send(client, ValidRequest("LoginVisitor", CommonParams(device)));
            const std::string openUid =
                login ? nlohmann::json::parse(login->body, nullptr, false)["data"].value("open_uid", std::string{})
                      : "";
            const auto check = Send(client, ValidRequest("VersionCheck", CommonParams(device, openUid)));
            return std::make_pair(openUid, check ? check->status : 0);
        }));
    }
    std::set<std::string> openUids;
    int failed = 0;
    for (auto& client : clients) {
        const auto [openUid, status] = client.get();
        openUids.insert(openUid);
        failed += status == 500 ? 1 : 0;
        EXPECT_TRUE(status == 200 || status == 500) << status;
    }
    EXPECT_EQ(openUids.size(), static_cast<std::size_t>(kClients));
    EXPECT_FALSE(openUids.contains(""));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(sim.Journal().size(), static_cast<std::size_t>(2 * kClients));
    EXPECT_TRUE(sim.Clean());
    sim.Stop();
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
