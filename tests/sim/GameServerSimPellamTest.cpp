// The simulator's remote configuration route as a raw client sees it: the two items' answers,
// the contract it checks (path key, sign, version code, channel, item, nothing else), and the
// faults and reply data it takes by item.
#include "SimTestClient.h"

#include "sim/SimSignature.h"

#include <cctype>
#include <chrono>
#include <thread>

namespace Quillborne::Sim::Testing {
namespace {

// The digest covers the application key followed directly by the fixed sign text, in upper-case
// hex. No query value goes into it, so one sign fits every item, channel and version code.
const std::string kSign = Md5UpperHex(std::string(kAppKey) + kRemoteConfigSign);

// The sign stays the one made from kAppKey even when another appKey is put into the path, so such
// a target tests the path check alone. The extra text is appended unescaped: it must bring its own
// ampersand, and it can carry a broken escape on purpose.
std::string PellamTarget(const std::string& item, const std::string& extra = {}, const std::string& appKey = kAppKey)
{
    // The channel holds an ampersand and a space. Unescaped, the ampersand would cut the value
    // short and start a new key.
    return "/pellam/api/app/config/v2/" + appKey + "/base/prod/?item_key=" + Escape(item) + "&sign=" + kSign +
           "&version_code=7&channel=" + Escape("a&b c") + extra;
}

TEST_F(SimTest, BothItemsAreAnsweredToASignedRequest)
{
    struct Row {
        const char* item;
        const char* body;
    };
    // The bodies are compared as whole texts, so key order and spacing count too. One item's value
    // is an object, the other's a bare number.
    const Row rows[] = {
        {"APPSTORE_URL_CODE", R"({"status":1000,"data":{"APPSTORE_URL_CODE":{"app_url_code":"qb-store-7"}}})"},
        {"IsOpenFullModule", R"({"status":1000,"data":{"IsOpenFullModule":1}})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        const auto reply = client->Get(PellamTarget(row.item));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, row.body);
        const JournalEntry entry = sim->Journal().back();
        // The journal files the request under the item's key, the same name SetFault and
        // SetReplyData take.
        EXPECT_EQ(entry.family, row.item);
        EXPECT_EQ(entry.verdict, "ok");
        EXPECT_EQ(entry.status, 1000);
        // The sign is masked although it was right, while the channel below is kept in its decoded
        // form.
        EXPECT_EQ(entry.params.at("sign"), "***");
        EXPECT_EQ(entry.params.at("channel"), "a&b c");
    }
    EXPECT_TRUE(sim->Clean());
}

// Each row bends the request and names the refusal it must meet. Sign mismatches answer 1001, and
// the other broken rules answer 1003.
TEST_F(SimTest, EveryBrokenRuleOfTheRouteIsRefusedAndJournalled)
{
    struct Row {
        const char* name;
        std::string method;
        std::string target;
        int status;
        // Only a prefix is compared, which leaves room for details after it.
        const char* verdict;  // the start of the journal's verdict
    };
    // Rows that drop or bend a key write their query by hand on this path, because PellamTarget
    // puts in all four keys.
    const std::string good = "/pellam/api/app/config/v2/12345678/base/prod/";
    // The digest stays the same and only its letter case changes, so the row built on it shows
    // that signs are compared case-sensitively. The cast to unsigned char is needed because
    // tolower is undefined for negative char values.
    const std::string lowerSign = [] {
        std::string sign = kSign;
        for (char& c : sign) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return sign;
    }();
    const Row rows[] = {
        {"another app key", "GET", PellamTarget("IsOpenFullModule", {}, "87654321"), 1003, "the path's application key"},
        {"no /base/prod/", "GET", "/pellam/api/app/config/v2/12345678/?item_key=IsOpenFullModule&sign=" + kSign +
                                      "&version_code=7&channel=x", 1003, "path does not end"},
        {"POST", "POST", PellamTarget("IsOpenFullModule"), 1003, "method POST"},
        {"no sign", "GET", good + "?item_key=IsOpenFullModule&version_code=7&channel=x", 1003, "missing query key sign"},
        {"no channel", "GET", good + "?item_key=IsOpenFullModule&sign=" + kSign + "&version_code=7", 1003,
         "missing query key channel"},
        {"no item", "GET", good + "?sign=" + kSign + "&version_code=7&channel=x", 1003, "missing query key item_key"},
        {"unknown item", "GET", PellamTarget("SomethingElse"), 1003, "item_key names no item"},
        {"extra key", "GET", PellamTarget("IsOpenFullModule", "&app_ts=1"), 1003, "unexpected query key app_ts"},
        {"repeated key", "GET", PellamTarget("IsOpenFullModule", "&channel=y"), 1003, "duplicate query key channel"},
        {"bad escape", "GET", PellamTarget("IsOpenFullModule", "&x=%G1"), 1003, "query:"},
        {"version code text", "GET", good + "?item_key=IsOpenFullModule&sign=" + kSign + "&version_code=7a&channel=x", 1003,
         "version_code is not a decimal"},
        {"empty version code", "GET", good + "?item_key=IsOpenFullModule&sign=" + kSign + "&version_code=&channel=x", 1003,
         "version_code is not a decimal"},
        {"wrong sign", "GET", good + "?item_key=IsOpenFullModule&sign=" + Md5UpperHex("12345678other") +
                                  "&version_code=7&channel=x", 1001, "sign mismatch"},
        {"lower-case sign", "GET", good + "?item_key=IsOpenFullModule&sign=" + lowerSign + "&version_code=7&channel=x",
         1001, "sign mismatch"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Any method other than GET is sent as a POST, so a row with a third method would need a
        // branch of its own here.
        const auto reply = row.method == "GET" ? client->Get(row.target) : client->Post(row.target);
        ASSERT_TRUE(reply);
        // A refusal is still HTTP 200; it shows only in the body, for example
        // {"status":1003,"data":null} for a missing key.
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, R"({"status":)" + std::to_string(row.status) + R"(,"data":null})");
        const JournalEntry entry = sim->Journal().back();
        EXPECT_TRUE(entry.violation);
        EXPECT_TRUE(entry.verdict.starts_with(row.verdict)) << entry.verdict;
        EXPECT_EQ(entry.status, row.status);
    }
    EXPECT_FALSE(sim->Clean());
}

// The request is the same one the fixture's simulator accepts. What differs is the options, which
// set the key and the secret but nothing for the remote configuration sign.
TEST_F(SimTest, ASimulatorWithoutTheSecretRefusesEverySign)
{
    SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    GameServerSim bare(options);
    // Start returns the port, so the simulator is already listening when the client is built.
    httplib::Client raw("127.0.0.1", bare.Start());
    const auto reply = raw.Get(PellamTarget("IsOpenFullModule"));
    ASSERT_TRUE(reply);
    // The answer is the same as for a wrong sign, so a client cannot tell the two cases apart.
    EXPECT_EQ(reply->body, R"({"status":1001,"data":null})");
    bare.Stop();
}

TEST_F(SimTest, FaultsAndReplyDataTakeTheItemsAsFamilies)
{
    // The route as a whole is no family; a fault has to name one of the items.
    EXPECT_THROW(sim->SetFault("Pellam", Fault{FaultKind::Http500}), std::invalid_argument);
    // Aims at the item's second request, once. The request for the other item sent in between does
    // not count, so the four answers are 200, 500, 200 and 200.
    sim->SetFault("IsOpenFullModule", Fault{FaultKind::Http500}, 2, 1);
    const auto first = client->Get(PellamTarget("IsOpenFullModule"));
    const auto second = client->Get(PellamTarget("IsOpenFullModule"));
    const auto other = client->Get(PellamTarget("APPSTORE_URL_CODE"));
    const auto third = client->Get(PellamTarget("IsOpenFullModule"));
    ASSERT_TRUE(first && second && other && third);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(second->status, 500);
    EXPECT_TRUE(second->body.empty());
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(third->status, 200);

    struct Row {
        const char* item;
        Fault fault;
        std::string body;
    };
    // Wrong kinds go both ways: a number where the text belongs, and the text "1" where the number
    // belongs.
    const Row rows[] = {
        {"IsOpenFullModule", {FaultKind::Status, 0, 0}, R"({"status":0,"data":null})"},
        {"APPSTORE_URL_CODE", {FaultKind::WrongKindJson}, R"({"status":1000,"data":{"APPSTORE_URL_CODE":{"app_url_code":7}}})"},
        {"IsOpenFullModule", {FaultKind::WrongKindJson}, R"({"status":1000,"data":{"IsOpenFullModule":"1"}})"},
        {"IsOpenFullModule", {FaultKind::WrongSignature}, R"({"status":1001,"data":null})"},
    };
    for (const Row& row : rows) {
        // Two rows share the kind WrongKindJson and so the same trace label; the expected body
        // tells them apart.
        SCOPED_TRACE(FaultKindName(row.fault.kind));
        // With nth 0 and times 1 the rule hits the next request and is then used up, so no fault
        // is left over for the reply data checks below.
        sim->SetFault(row.item, row.fault, 0, 1);
        const auto reply = client->Get(PellamTarget(row.item));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->body, row.body);
    }

    // Replaces only what stands under data; the surrounding reply with its status is still the
    // simulator's.
    sim->SetReplyData("IsOpenFullModule", "{}");
    EXPECT_EQ(client->Get(PellamTarget("IsOpenFullModule"))->body, R"({"status":1000,"data":{}})");
    // Takes the replacement back, and the item's usual data returns.
    sim->SetReplyData("IsOpenFullModule", "");
    EXPECT_EQ(client->Get(PellamTarget("IsOpenFullModule"))->body, R"({"status":1000,"data":{"IsOpenFullModule":1}})");
    // Faults do not make the client's requests violations.
    EXPECT_TRUE(sim->Clean());
}

TEST_F(SimTest, AHeldItemAnswersOnceReleased)
{
    // Limited to one request, so a later request for the item would not be caught as well.
    sim->SetFault("APPSTORE_URL_CODE", Fault{FaultKind::Hold}, 0, 1);
    // Captures by reference, which holds because the thread is joined before the test ends. The
    // ASSERT inside leaves only the lambda.
    std::thread request([&] {
        httplib::Client own("127.0.0.1", sim->Port());
        const auto reply = own.Get(PellamTarget("APPSTORE_URL_CODE"));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    });
    for (int i = 0; i < 2000 && sim->HeldCount() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Must stay an EXPECT: an ASSERT would return with the thread still joinable, and destroying a
    // joinable std::thread terminates the program.
    EXPECT_EQ(sim->HeldCount(), 1);
    // Has to come before join, which would otherwise wait for a request that nobody lets go.
    sim->ReleaseHeld();
    request.join();
    EXPECT_EQ(sim->HeldCount(), 0);
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
