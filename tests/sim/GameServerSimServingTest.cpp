// How the simulator serves: TLS with the test certificate, the static folder, and the control
// routes that answer loopback peers only.
#include "SimTestClient.h"
#include "tests/support/TestCertificates.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <thread>

namespace Quillborne::Sim::Testing {
namespace {

using Quillborne::Testing::kLoopbackCertificatePem;
using Quillborne::Testing::kLoopbackKeyPem;

// Builds a store that trusts exactly the one certificate in the PEM text. The caller owns the
// result and hands it on to a client, so it is not freed here.
X509_STORE* StoreOf(const char* pem)
{
    X509_STORE* store = X509_STORE_new();
    // Length -1 makes OpenSSL measure the text up to its terminating zero. The BIO reads the
    // caller's memory without copying it, so pem must stay valid until BIO_free.
    BIO* bio = BIO_new_mem_buf(pem, -1);
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    // The store takes a reference of its own, which is why the certificate can be freed right
    // after.
    X509_STORE_add_cert(store, cert);
    X509_free(cert);
    BIO_free(bio);
    return store;
}

// Two clients verify the server and differ only in what they trust: one has the test certificate
// in its store, the other has the default trust. The faults that break a connection are then
// repeated over TLS.
TEST(SimServing, TlsWithTheTestCertificateServesAndAnUntrustingClientFails)
{
    SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    options.certificatePem = kLoopbackCertificatePem;
    options.keyPem = kLoopbackKeyPem;
    GameServerSim sim(options);
    const int port = sim.Start();
    // Can be asked only after Start, since the port is part of the address. The https scheme
    // follows from the certificate in the options, and it makes the clients below use TLS.
    EXPECT_EQ(sim.BaseUrl(), "https://127.0.0.1:" + std::to_string(port));

    httplib::Client trusting(sim.BaseUrl());
    trusting.set_ca_cert_store(StoreOf(kLoopbackCertificatePem));  // the client's context owns it
    trusting.enable_server_certificate_verification(true);
    EXPECT_EQ(ReplyOf(Send(trusting, ValidRequest("VersionCheck")))["status"], 1000);

    httplib::Client untrusting(sim.BaseUrl());
    untrusting.enable_server_certificate_verification(true);
    const auto refused = Send(untrusting, ValidRequest("VersionCheck"));
    EXPECT_FALSE(refused);
    // The exact error is checked because a closed port or a lost connection would also give an
    // empty result.
    EXPECT_EQ(refused.error(), httplib::Error::SSLServerVerification);

    // Faults reach a TLS client too.
    sim.SetFault("VersionCheck", {FaultKind::DropConnection});
    EXPECT_FALSE(Send(trusting, ValidRequest("VersionCheck")));
    // Takes the place of the DropConnection rule; both faults look the same to the client, a
    // result without a response.
    sim.SetFault("VersionCheck", {FaultKind::CutBody});
    EXPECT_FALSE(Send(trusting, ValidRequest("VersionCheck")));
    sim.ClearFaults();
    // The same client works again after two broken connections, as it opens a new one when it
    // needs to.
    EXPECT_EQ(ReplyOf(Send(trusting, ValidRequest("VersionCheck")))["status"], 1000);
    sim.Stop();
}

TEST(SimServing, ABadCertificateIsRefusedAtStart)
{
    SimOptions options;
    options.certificatePem = "not a certificate";
    options.keyPem = kLoopbackKeyPem;
    // Constructing with the bad certificate must not throw; it is Start that reads it and fails.
    // The key is a good one, so the certificate is the only thing to object to.
    GameServerSim sim(options);
    EXPECT_THROW(sim.Start(), std::runtime_error);
}

TEST(SimServing, TheStaticFolderIsServedBesideTheApi)
{
    // Declared before the simulator, so it is destroyed after it and the files exist as long as
    // they may be served.
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "bundles");
    // The stream is a temporary and closes at the end of the statement, so the content is written
    // out before the server reads it.
    std::ofstream(folder.Path() / "manifest.json") << R"({"version":"1.0.1"})";
    // The length is given because the third byte is zero; built from the literal alone, the string
    // would end after two bytes. Binary mode keeps the bytes as they are.
    std::ofstream(folder.Path() / "bundles" / "ui.bundle", std::ios::binary) << std::string("\x01\x02\x00\x03", 4);
    SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    options.staticRoot = folder.Path();
    GameServerSim sim(options);
    httplib::Client client("127.0.0.1", sim.Start());
    const auto manifest = client.Get("/manifest.json");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->status, 200);
    EXPECT_EQ(manifest->body, R"({"version":"1.0.1"})");
    const auto bundle = client.Get("/bundles/ui.bundle");
    ASSERT_TRUE(bundle);
    // Compares all four bytes, so a reply cut at the zero byte would fail.
    EXPECT_EQ(bundle->body, std::string("\x01\x02\x00\x03", 4));
    EXPECT_EQ(ReplyOf(Send(client, ValidRequest("VersionCheck")))["status"], 1000);
    EXPECT_EQ(sim.Journal().size(), 1u);  // files are not requests of a family
    const auto absent = client.Get("/bundles/absent.bundle");
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->status, 404);
    // Only the files found are counted, in the order served.
    EXPECT_EQ(sim.StaticFilesServed(), (std::vector<std::string>{"/manifest.json", "/bundles/ui.bundle"}));
    sim.Stop();

    SimOptions missing = options;
    // Everything else is copied from the options that worked, so the missing folder is the only
    // reason left for Start to throw.
    missing.staticRoot = folder.Path() / "absent";
    GameServerSim broken(missing);
    EXPECT_THROW(broken.Start(), std::runtime_error);
}

// Drives over HTTP what the other tests do by direct calls, and checks each effect from outside:
// the fault in the replies, the release in the held request, the reset in the journal and in the
// vanished hold.
TEST_F(SimTest, ControlRoutesSetFaultsReadTheJournalReleaseAndReset)
{
    auto set =
        client->Post("/__sim/fault", R"({"family":"VersionCheck","kind":"Status","nth":2,"times":1,"status":1201})",
                     "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    // The rule asks for the second request, once, so the three answers are 1000, 1201 and 1000.
    EXPECT_EQ(ReplyOf(Call(ValidRequest("VersionCheck")))["status"], 1000);
    EXPECT_EQ(ReplyOf(Call(ValidRequest("VersionCheck")))["status"], 1201);
    EXPECT_EQ(ReplyOf(Call(ValidRequest("VersionCheck")))["status"], 1000);

    const auto journal = client->Get("/__sim/journal");
    ASSERT_TRUE(journal);
    const auto entries = nlohmann::json::parse(journal->body);
    ASSERT_EQ(entries.size(), 3u);  // control requests are not journalled
    // Entries stand in the order of arrival, so index 1 is the faulted request. Its verdict stays
    // "ok" because the status was the simulator's doing and not a mistake in the request.
    EXPECT_EQ(entries[1]["family"], "VersionCheck");
    EXPECT_EQ(entries[1]["status"], 1201);
    EXPECT_EQ(entries[1]["verdict"], "ok");
    EXPECT_EQ(entries[1]["violation"], false);
    EXPECT_EQ(entries[1]["params"]["channel"], "test");

    // nth and times may be left out; the rule then catches the very next request.
    client->Post("/__sim/fault", R"({"family":"UserInfo","kind":"Hold"})", "application/json");
    auto held = std::async(std::launch::async, [this] {
        httplib::Client own("127.0.0.1", sim->Port());
        own.set_read_timeout(30, 0);
        return Send(own, ValidRequest("UserInfo"));
    });
    for (int i = 0; i < 2000 && sim->HeldCount() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An ASSERT is possible here, unlike with a bare thread: the future from std::async waits in
    // its destructor until the task is done, at worst for the read timeout.
    ASSERT_EQ(sim->HeldCount(), 1);
    // Goes out on the shared client, which is free because the held request waits on a connection
    // of its own.
    EXPECT_EQ(client->Post("/__sim/release", "", "application/json")->status, 200);
    EXPECT_EQ(ReplyOf(held.get())["status"], 1000);

    EXPECT_EQ(client->Post("/__sim/reset", "", "application/json")->status, 200);
    EXPECT_TRUE(sim->Journal().empty());
    EXPECT_EQ(ReplyOf(Call(ValidRequest("UserInfo")))["status"], 1000);  // the hold went with the reset
}

TEST_F(SimTest, ABadFaultRuleIsRefusedWithItsReason)
{
    // Each body gets one step further than the one before: it parses, then has both names, then a
    // known kind, then a known family, and fails at last on an nth given as text.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not JSON"},
        {R"({"family":"VersionCheck"})", "family and kind"},
        {R"({"family":"VersionCheck","kind":"Explode"})", "unknown fault kind"},
        {R"({"family":"Nope","kind":"Http500"})", "unknown family"},
        {R"({"family":"VersionCheck","kind":"Http500","nth":"2"})", "nth"},
    };
    for (const auto& [body, reason] : cases) {
        const auto result = client->Post("/__sim/fault", body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << body;
        EXPECT_NE(result->body.find(reason), std::string::npos) << body << ": " << result->body;
    }
    // The last body named this family and a valid kind. A 200 here shows that a refused rule is
    // not left half armed.
    EXPECT_EQ(Call(ValidRequest("VersionCheck"))->status, 200);
}

// A raw request from 127.0.0.2: the server listens on 127.0.0.1, but the peer is not it.
std::string RawRequestFrom(const char* source, int port, const std::string& request)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    // The port stays zero, so the system picks a free one; only the source address is fixed.
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    std::string reply;
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 &&
        send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        // Reading goes on until the server closes the connection, which the request asks for with
        // "Connection: close". An error ends the loop as well, with whatever has arrived.
        ssize_t got = 0;
        while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return reply;
}

TEST_F(SimTest, ControlRoutesRefuseAPeerThatIsNotLoopback)
{
    const std::string routes[] = {"GET /__sim/journal", "POST /__sim/fault", "POST /__sim/release",
                                  "POST /__sim/reset"};
    for (const auto& route : routes) {
        // The empty body is announced with Content-Length 0, so the server does not wait for one
        // on the POST routes.
        const std::string request =
            route + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        const std::string reply = RawRequestFrom("127.0.0.2", sim->Port(), request);
        // A prefix test on the status line, so a 403 somewhere in the body would not count.
        EXPECT_EQ(reply.rfind("HTTP/1.1 403", 0), 0u) << route << ": " << reply.substr(0, 40);
        EXPECT_EQ(RawRequestFrom("127.0.0.1", sim->Port(), request).rfind("HTTP/1.1 403", 0), std::string::npos)
            << route;
    }
}

TEST(SimServing, StopRightAfterStartReturns)
{
    // A stop that came before the serving loop ran used to wait for that loop for ever.
    for (int round = 0; round < 20; ++round) {
        SimOptions options;
        options.appKey = kAppKey;
        options.appSecret = kAppSecret;
        GameServerSim sim(options);
        EXPECT_GT(sim.Start(), 0);
        sim.Stop();
    }
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
