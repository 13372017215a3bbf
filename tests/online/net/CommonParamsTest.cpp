// What every request carries: the common parameters from their sources, the signature the
// server recomputes, the User-Agent, and the one refresh of the device flags 30 s after creation.
#include "tests/online/net/RequestFixture.h"

#include "platform/device/SystemInfo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/NativeToolsClass.h"
#include "services/crypto/Encrypt.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace Quillborne::Online::Testing {
namespace {

using Reply = GameServerStub::Reply;

// Gives only the parameter names, so that a test can compare the whole set at once: a key too many
// fails just as a missing one does.
std::set<std::string> Keys(const GameServerStub::Received& received)
{
    std::set<std::string> keys;
    for (const auto& entry : received.params) keys.insert(entry.first);
    return keys;
}

// An absent key reads as "<missing>", which tells it apart from a parameter that was sent empty,
// such as open_uid before login.
std::string Param(const GameServerStub::Received& received, const std::string& key)
{
    auto at = received.params.find(key);
    return at == received.params.end() ? "<missing>" : at->second;
}

// The server's side of the signature: every decoded pair but app_sign, in byte order, + secret.
std::string Resign(const GameServerStub::Received& received)
{
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : received.params)
        if (key != "app_sign") sorted[key] = value;
    std::string text;
    // Keys and values run together without separators: app_key=K and app_ts=5 give
    // app_keyKapp_ts5, and the secret follows the last value. The values are the decoded ones, so
    // percent-encoding plays no part in the signed text.
    for (const auto& [key, value] : sorted) text += key + value;
    return Framework::Encrypt::Md532(text + OnlineTest::kAppSecret);
}

TEST_F(RequestTest, EveryRequestCarriesTheTwelveCommonParametersFromTheirSources)
{
    // The fixed clock decides app_ts: 06:13:20 on 15 November 2023, counted as if it were UTC, is
    // the 1700028800 expected below.
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2023, 11, 15, 6, 13, 20, 0});
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    ASSERT_TRUE(UntilHeard(calls));
    ASSERT_EQ(server.RequestCount(), 1);
    const GameServerStub::Received sent = server.Requests()[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/Mossfern/task/taskKey");
    // Thirteen names: the twelve parameters and app_sign, which is computed from them. This family
    // adds no key of its own, so the set must match exactly.
    const std::set<std::string> expected{"app_key", "app_sign", "app_ts",   "channel", "dev_mode", "device_id", "open_uid",
                                         "root",    "sim_count", "simulator", "up",     "ver_code", "ver_name"};
    EXPECT_EQ(Keys(sent), expected);
    EXPECT_EQ(Param(sent, "app_key"), kAppKey);
    EXPECT_EQ(Param(sent, "ver_name"), "1.0.0");
    EXPECT_EQ(Param(sent, "ver_code"), "100");  // the sample version asset's code
    EXPECT_EQ(Param(sent, "channel"), kChannel);
    EXPECT_EQ(Param(sent, "device_id"), kDeviceId);
    EXPECT_EQ(Param(sent, "up"), "ANDROID");
    EXPECT_EQ(Param(sent, "app_ts"), "1700028800");
    EXPECT_EQ(Param(sent, "open_uid"), "");
    EXPECT_EQ(Param(sent, "root"), "0");
    EXPECT_EQ(Param(sent, "sim_count"), "1");
    EXPECT_EQ(Param(sent, "dev_mode"), "0");
    EXPECT_EQ(Param(sent, "simulator"), "0");
    EXPECT_EQ(Param(sent, "app_sign"), Resign(sent));
    EXPECT_EQ(Param(sent, "app_sign"), client->_appSign);
    // The decoded map shows only an empty value; the raw query shows that the key is written out
    // with its equals sign.
    EXPECT_NE(sent.rawQuery.find("&open_uid=&"), std::string::npos) << "before login open_uid goes out empty";
    EXPECT_EQ(client->GetOpenUid(), "");
    EXPECT_EQ(client->_uid, "");
    EXPECT_EQ(calls.success, 1);
}

TEST_F(RequestTest, TheClientSignsTheGoldenVectorsAsTheServerChecksThem)
{
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2023, 11, 15, 6, 13, 20, 0});
    // The golden signatures cover ver_code, so the fixture's "100" has to give way to "1" before
    // the first request is signed.
    client->_appVersionCode = "1";  // the golden map's version code
    Calls plain, content;
    client->SendTaskTaskKeyRequest(Counter(plain.success), Counter(plain.fail));
    // Waiting here before the second send fixes the order of arrival, which sent[0] and sent[1]
    // rely on.
    ASSERT_TRUE(UntilHeard(plain));
    client->SendWordCheckRequest("a&b=c+d #e 中", Counter(content.success), Counter(content.fail));
    ASSERT_TRUE(UntilHeard(content));
    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Param(sent[0], "app_sign"), "FD4A6B0858A4B482512B8E550AEEE19A");
    EXPECT_EQ(Param(sent[1], "app_sign"), "8857F86B9D5BE7CCF367185C2E8D7326");
    EXPECT_EQ(Param(sent[1], "content"), "a&b=c+d #e 中");
    // Inside the value the separators are escaped, a space becomes %20 and a plus sign %2B, and 中
    // goes out as its three UTF-8 bytes. The signature above is nevertheless made over the decoded
    // text.
    EXPECT_NE(sent[1].rawQuery.find("&content=a%26b%3Dc%2Bd%20%23e%20%E4%B8%AD&"), std::string::npos) << sent[1].rawQuery;
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].body, "");
}

TEST_F(RequestTest, TheUserAgentHasOneParenthesisPairAndNoControlBytes)
{
    struct Case {
        std::string os, model, joined;
    };
    const std::string platform = Engine::Application::platform();
    // Parentheses and control bytes are dropped from both parts, while the semicolon between them
    // stays even if nothing else is left: "((()))" and ")(" give ";". Bytes above 0x7F survive, as
    // the Chinese text shows. The explicit lengths 11 and 6 count each escape as one byte.
    const std::vector<Case> cases{
        {"Android OS 13 / API-33", "Pixel 7", "Android OS 13 / API-33;Pixel 7"},
        {"Android OS 13 (API 33)", "SM-G991B (Galaxy S21)", "Android OS 13 API 33;SM-G991B Galaxy S21"},
        {"((()))", ")(", ";"},
        {std::string("Linux\t6.1\r\n", 11), std::string("X\x01Y\x1F\x7FZ", 6), "Linux6.1;XYZ"},
        {"Android 14 中文", "", "Android 14 中文;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joined);
        Engine::SystemInfo::SetOperatingSystemForTesting(c.os);
        Engine::SystemInfo::SetDeviceModelForTesting(c.model);
        // The client keeps a composed text, so the changed system values show only after this
        // call.
        client->RefreshUserAgentInfo();
        EXPECT_EQ(client->UserAgentText(), "ruvoght(" + platform + ";" + c.joined + ")");
        EXPECT_EQ(Engine::WebRequest::UserAgent(), client->UserAgentText());
    }
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    ASSERT_TRUE(UntilHeard(calls));
    // The last case is still in force here, so the header must carry its text with the empty
    // model.
    EXPECT_EQ(server.Requests().back().headers["user-agent"], "ruvoght(" + platform + ";Android 14 中文;)");
}

TEST_F(RequestTest, TheDeviceFlagsAndTheUserAgentAreRefreshedOnceThirtySecondsAfterCreation)
{
    auto tools = Engine::NativeToolsClass::Registered();
    Engine::NativeToolsClass::Values values = tools->values();
    values.deviceRooted = true;
    values.simCardNum = 2;
    values.emulator = true;
    values.devMode = true;
    values.channel = "changed";
    tools->SetValues(values);
    Engine::SystemInfo::SetDeviceModelForTesting("Refreshed Model");
    const std::string agent = client->UserAgentText();

    // 29.5 s is just short of the refresh; the further second brings the total to 30.5 s and past
    // it.
    StepGameSeconds(29.5f);
    EXPECT_EQ(client->_isRoot, "0");
    EXPECT_EQ(client->UserAgentText(), agent);
    StepGameSeconds(1);
    EXPECT_EQ(client->_isRoot, "1");
    EXPECT_EQ(client->_simCardNum, "2");
    EXPECT_EQ(client->_isSimulator, "1");
    EXPECT_EQ(client->_isDeveMode, "1");
    EXPECT_EQ(client->_channel, kChannel) << "the channel is read at creation only";
    EXPECT_NE(client->UserAgentText().find("Refreshed Model"), std::string::npos);

    values.deviceRooted = false;
    tools->SetValues(values);
    // The total is now 61.5 s, so a refresh repeating every 30 s would have run again and read the
    // rooted flag as false.
    StepGameSeconds(31);
    EXPECT_EQ(client->_isRoot, "1") << "refreshed a second time";
}

TEST_F(RequestTest, TheGameServersTrustAnchorsComeFromTheBuildSettings)
{
    GameServerStub tls(Quillborne::Testing::kLoopbackCertificatePem, Quillborne::Testing::kLoopbackKeyPem);
    ASSERT_TRUE(tls.Start());
    const std::filesystem::path anchors = dataRoot() / "game-server-ca.pem";
    // The temporary stream closes at the end of this statement, so the certificate is fully
    // written before a client is pointed at the file.
    std::ofstream(anchors) << Quillborne::Testing::kLoopbackCertificatePem;

    UseServer(tls.Host());
    Calls untrusted;
    client->SendTaskTaskKeyRequest(Counter(untrusted.success), Counter(untrusted.fail));
    ASSERT_TRUE(UntilHeard(untrusted));
    EXPECT_EQ(untrusted.fail, 1) << "a certificate no anchor vouches for was accepted";

    UseServer(tls.Host(), {{"GameServerCaFile", anchors.string()}});
    Calls trusted;
    client->SendTaskTaskKeyRequest(Counter(trusted.success), Counter(trusted.fail));
    ASSERT_TRUE(UntilHeard(trusted));
    EXPECT_EQ(trusted.success, 1);
    // Both clients addressed this one server, so a count of one shows that the refused connection
    // delivered no request.
    ASSERT_EQ(tls.RequestCount(), 1);
    EXPECT_EQ(tls.Requests()[0].path, "/Mossfern/task/taskKey");
    tls.Stop();
}

}  // namespace
}  // namespace Quillborne::Online::Testing
