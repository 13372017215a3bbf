// The web pages the simulator serves under "/Tovu/": each known page with its title, a 404 for
// anything else, and the game-server routes untouched beside them.
#include "SimTestClient.h"
#include "sim/SimPages.h"

#include <httplib.h>

#include <string>

namespace Quillborne::Sim::Testing {
namespace {

TEST(SimPages, EveryPageIsServedWithItsTitleAndOthersAre404)
{
    SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    GameServerSim sim(options);
    sim.Start();
    httplib::Client client("127.0.0.1", sim.Port());

    ASSERT_EQ(SimPages().size(), 9u);
    for (const SimPage& page : SimPages()) {
        // The game's addresses carry a query; the page is the same.
        const auto reply = client.Get("/Tovu/" + std::string(page.file) + "?open_uid=a%20b&app_key=1");
        ASSERT_TRUE(reply) << page.file;
        EXPECT_EQ(reply->status, 200) << page.file;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(reply->body.find("<title>" + std::string(page.title) + "</title>"), std::string::npos) << reply->body;
    }
    for (const char* file : {"rank.html", "yinsi.html", "jiesuan.html", "kefu.html", "yonghu.html", "yunzhanghu.html",
                             "zhuxiao.html", "record.html", "download.html"})
        EXPECT_EQ(PageFor(std::string("/Tovu/") + file).status, 200) << file;

    for (const char* path : {"/Tovu/", "/Tovu/missing.html", "/Tovu/rank.html/x", "/Tovu/../Tovu/rank.html",
                             "/Tovu/RANK.html", "/Tovu/rank.htm"}) {
        const auto reply = client.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
        EXPECT_EQ(reply->body.find("<title>"), std::string::npos);
    }
    EXPECT_EQ(PageFor("/rank.html").status, 404);

    // The game server still answers beside the pages.
    EXPECT_EQ(ReplyOf(Send(client, ValidRequest("VersionCheck")))["status"], 1000);
    sim.Stop();
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
