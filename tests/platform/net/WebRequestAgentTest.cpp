// The process's User-Agent on every transfer, and the memory body's size limit.
#include "platform/net/WebRequest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using Engine::DownloadHandlerBuffer;
using Engine::WebRequest;
using Engine::WebRequestResult;
using Quillborne::Testing::LoopbackServer;

namespace {

class WebRequestAgentThreads : public LoopbackTest {
protected:
    void TearDown() override
    {
        // The agent is static and would otherwise go out with the transfers of later tests.
        WebRequest::SetUserAgent({});
        LoopbackTest::TearDown();
    }

    // The body of a finished transfer of `url` into a buffer of `limit` bytes (0: none).
    std::unique_ptr<WebRequest> Fetch(const std::string& url, std::size_t limit)
    {
        auto request = WebRequest::Get(url);
        // The handler has to be in place before the request is sent. It belongs to the request, so
        // the body can be read only while the request is alive.
        request->SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>(limit));
        request->SendWebRequest();
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }));
        return request;
    }
    static const DownloadHandlerBuffer& Buffer(const WebRequest& request)
    {
        // The cast holds only for requests made by Fetch, which installs this type of handler.
        return *static_cast<const DownloadHandlerBuffer*>(request.downloadHandler());
    }
};

TEST_F(WebRequestAgentThreads, TheUserAgentGoesWithEveryLaterTransferWithoutControlBytes)
{
    struct Case {
        std::string set;
        std::string sent;  // empty: no User-Agent header at all
    };
    // The second literal has ten characters, so a length of 11 takes in its closing NUL as one
    // more control byte to drop. It is split before d because \x7F would otherwise read d as
    // another hex digit. A line break left in the agent would end its header early. Bytes above
    // 0x7F are kept, as the third case shows.
    const Case cases[] = {
        {"ruvoght(Android;OS 13;Pixel 7)", "ruvoght(Android;OS 13;Pixel 7)"},
        {std::string("a\tb\r\nc\x01\x1F\x7F" "d", 11), "abcd"},
        {"中文 ok", "中文 ok"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        WebRequest::SetUserAgent(c.set);
        // The control bytes are gone as soon as the agent is set, before any transfer.
        EXPECT_EQ(WebRequest::UserAgent(), c.sent);
        auto request = Fetch(server.Url(LoopbackServer::EchoPath), 0);
        ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
        const nlohmann::json echo = nlohmann::json::parse(Buffer(*request).text());
        // A header that was not sent falls back to an empty string, which is what the last case
        // expects.
        EXPECT_EQ(echo["headers"].value("User-Agent", ""), c.sent);
    }
}

TEST_F(WebRequestAgentThreads, AMemoryBodyPastItsLimitFailsTheTransferWithoutKeepingTheExcess)
{
    const std::string body = Pattern(300000);
    server.AddFile("/body.bin", body);
    struct Case {
        std::size_t limit;
        bool fits;
    };
    // The limit is inclusive: 300000 bytes fit in 300000 but not in 299999. Zero means no limit.
    const Case cases[] = {{0, true}, {body.size(), true}, {body.size() - 1, false}, {1000, false}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        auto request = Fetch(server.Url("/body.bin"), c.limit);
        const DownloadHandlerBuffer& buffer = Buffer(*request);
        if (c.fits) {
            EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
            EXPECT_EQ(buffer.text(), body);
            EXPECT_FALSE(buffer.exceededLimit());
        } else {
            // A body that is refused for its size surfaces as a network error; exceededLimit tells
            // it from a lost connection.
            EXPECT_TRUE(request->isNetworkError());
            EXPECT_TRUE(buffer.exceededLimit());
            // The announced length was over the limit: nothing of the body was kept.
            EXPECT_EQ(buffer.data().size(), 0u);
        }
    }
}

TEST(DownloadHandlerBufferLimit, ABodyWithoutAnAnnouncedLengthIsRefusedAtTheChunkThatWouldPassTheLimit)
{
    DownloadHandlerBuffer buffer(1000);
    const std::string chunk(600, 'q');
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
    EXPECT_TRUE(buffer.ReceiveData(bytes, 600));
    // 600 and 401 make 1001, one over. The chunk is refused whole rather than cut to fit, so 600
    // bytes stay.
    EXPECT_FALSE(buffer.ReceiveData(bytes, 401));
    EXPECT_TRUE(buffer.exceededLimit());
    EXPECT_EQ(buffer.data().size(), 600u);
    // One byte would fit, as 601 is under the limit, but a refusal is final: taking it would leave
    // a gap in the body.
    EXPECT_FALSE(buffer.ReceiveData(bytes, 1)) << "a refused body takes nothing more";

    DownloadHandlerBuffer exact(1000);
    EXPECT_TRUE(exact.ReceiveData(bytes, 600));
    EXPECT_TRUE(exact.ReceiveData(bytes, 400));
    EXPECT_FALSE(exact.exceededLimit());
    // 600 and 400 reach the limit exactly, and that is still accepted.
    EXPECT_EQ(exact.data().size(), 1000u);
}

}  // namespace
