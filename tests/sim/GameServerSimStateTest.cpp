// The simulator's state: users by device, open_uid before and after login, invite codes, the
// word check, log-off, and the redaction of secrets in the journal.
#include "SimTestClient.h"

#include <algorithm>

namespace Quillborne::Sim::Testing {
namespace {

// A reply without a status gives 0, which differs from the statuses the tests here expect. A
// status that is not a number makes value throw.
int StatusOf(const httplib::Result& result)
{
    return ReplyOf(result).value("status", 0);
}

// Logs in twice from one device and once from another. No open_uid is sent, so the device is all
// that ties the second login to the user of the first.
TEST_F(SimTest, VisitorLoginIssuesOneUserPerDevice)
{
    const auto first = ReplyOf(Call(ValidRequest("LoginVisitor", CommonParams("dev-a"))))["data"];
    const auto again = ReplyOf(Call(ValidRequest("LoginVisitor", CommonParams("dev-a"))))["data"];
    const auto other = ReplyOf(Call(ValidRequest("LoginVisitor", CommonParams("dev-b"))))["data"];
    EXPECT_FALSE(first["open_uid"].get<std::string>().empty());
    EXPECT_TRUE(first["uid"].is_number_integer());
    EXPECT_FALSE(first["nick_name"].get<std::string>().empty());
    EXPECT_EQ(again["open_uid"], first["open_uid"]);
    EXPECT_EQ(again["uid"], first["uid"]);
    EXPECT_NE(other["open_uid"], first["open_uid"]);
    EXPECT_NE(other["uid"], first["uid"]);
    EXPECT_TRUE(sim->Clean());
}

// The rows are one sequence and their order matters. An empty id is accepted in the first row and
// refused in the third, because the second row has used the issued id in between.
TEST_F(SimTest, OpenUidIsEmptyBeforeLoginAndTheIssuedIdOnceUsed)
{
    const std::string openUid = Login("dev-1");
    // Gives the table an id that exists but belongs to another device, next to one that was never
    // issued; both are refused alike.
    const std::string otherUid = Login("dev-2");
    struct Case {
        const char* name;
        std::string openUid;
        bool violation;
    };
    const Case cases[] = {
        {"empty while the login reply may still be on its way", "", false},
        {"the issued id", openUid, false},  // from here on the client has shown it holds the id
        {"empty after the id was used", "", true},
        {"another device's id", otherUid, true},
        {"an id never issued", "ou-guess", true},
        {"the issued id again", openUid, false},
    };
    // The last row uses the proper id after three refusals and gets 1000, so a violation does not
    // lock the device out.
    for (const auto& c : cases) {
        const int status = StatusOf(Call(ValidRequest("UserInfo", CommonParams("dev-1", c.openUid))));
        EXPECT_EQ(status, c.violation ? 1003 : 1000) << c.name;
        EXPECT_EQ(sim->Journal().back().violation, c.violation) << c.name;
    }
    // A new login of the device may still come without the id.
    EXPECT_EQ(StatusOf(Call(ValidRequest("LoginVisitor", CommonParams("dev-1")))), 1000);
}

TEST_F(SimTest, InviteCodesBindOnceAndNeverTheUsersOwn)
{
    const std::string owner = Login("dev-owner");
    const std::string openUid = Login("dev-1");
    // The invite codes are known only to the simulator, so both are read from the users' own
    // UserInfo replies.
    const auto ownerInfo = ReplyOf(Call(ValidRequest("UserInfo", CommonParams("dev-owner", owner))))["data"];
    const auto myInfo = ReplyOf(Call(ValidRequest("UserInfo", CommonParams("dev-1", openUid))))["data"];
    const std::string ownerCode = ownerInfo["invite_code"], myCode = myInfo["invite_code"];
    // With equal codes the rows for the own code and for another user's code could not have
    // different outcomes.
    ASSERT_NE(ownerCode, myCode);
    EXPECT_EQ(myInfo["bind_invite_code"], 0);
    EXPECT_FALSE(myInfo["invite_link"].get<std::string>().empty());

    struct Case {
        const char* name;
        std::string code;
        int status;
        const char* desc;
    };
    // Order matters here too: the first two refusals must leave the user unbound so that the third
    // row can bind, and the fourth fails only because the third succeeded with the same code.
    const Case cases[] = {
        {"own code", myCode, 1004, "own invite code"},
        {"unknown code", "QB0", 1004, "not found"},
        {"another user's code", ownerCode, 1000, ""},
        {"a second binding", ownerCode, 1004, "already bound"},
    };
    for (const auto& c : cases) {
        SimRequest request = ValidRequest("UserInvite", CommonParams("dev-1", openUid));
        // Overwrites the sample code that ValidRequest filled in.
        request.params["invite_code"] = c.code;
        const auto reply = ReplyOf(Call(request));
        EXPECT_EQ(reply.value("status", 0), c.status) << c.name;
        // The successful row expects an empty text, which find locates at position 0 in any
        // string, so there the check passes whatever desc says.
        EXPECT_NE(reply.value("desc", std::string{}).find(c.desc), std::string::npos) << c.name << ": " << reply.dump();
        EXPECT_TRUE(reply["data"].is_boolean()) << c.name;  // a flag payload stays readable on failure
    }
    const auto after = ReplyOf(Call(ValidRequest("UserInfo", CommonParams("dev-1", openUid))))["data"];
    // The same field was 0 before the loop, so the change comes from the one binding that
    // succeeded.
    EXPECT_EQ(after["bind_invite_code"], 1);
    EXPECT_TRUE(sim->Clean());  // refusals are the server's answers, not faults of the client
}

TEST_F(SimTest, BlockedWordsAreRefusedWithDataFalse)
{
    struct Case {
        const char* content;
        int status;
        bool data;
    };
    // The refused rows have the offending word inside a sentence, once in capitals and once in
    // Chinese, where no spaces mark where a word starts. Empty content is allowed.
    const Case cases[] = {
        {"hello world", 1000, true}, {"this is a SCAM", 1004, false}, {"你是傻瓜吗", 1004, false}, {"", 1000, true}};
    for (const auto& c : cases) {
        SimRequest request = ValidRequest("WordCheck");
        request.params["content"] = c.content;
        const auto reply = ReplyOf(Call(request));
        EXPECT_EQ(reply.value("status", 0), c.status) << c.content;
        // The data flag is checked along with the status: it stays a boolean and turns false on a
        // refusal.
        EXPECT_EQ(reply["data"], c.data) << c.content;
    }
}

TEST_F(SimTest, ALoggedOffUserIsGoneAndItsOpenUidAnswers1004)
{
    const std::string openUid = Login("dev-1");
    EXPECT_EQ(StatusOf(Call(ValidRequest("UserLogout", CommonParams("dev-1", openUid)))), 1000);
    // LoginVisitor is in the list on purpose: logging in with the old id is refused as well and
    // does not bring the user back.
    for (const char* family : {"UserInfo", "WithdrawAccountInfo", "LoginVisitor"}) {
        const auto reply = ReplyOf(Call(ValidRequest(family, CommonParams("dev-1", openUid))));
        EXPECT_EQ(reply.value("status", 0), 1004) << family;
        EXPECT_NE(reply.value("desc", std::string{}).find("logged off"), std::string::npos) << family;
    }
    // The device may start afresh without an id, and gets a new user.
    const std::string fresh = Login("dev-1");
    EXPECT_NE(fresh, openUid);
    // Using a logged-off id is no violation, unlike an id that was never issued, which gets 1003
    // and marks the journal.
    EXPECT_TRUE(sim->Clean());
}

// Each value is read before and after its binding, so the order of the calls is part of the test.
// All requests carry the same device and id.
TEST_F(SimTest, IdentityAndWechatBindingsShowInLaterReplies)
{
    const std::string openUid = Login("dev-1");
    const auto common = CommonParams("dev-1", openUid);
    EXPECT_EQ(ReplyOf(Call(ValidRequest("UserIdCardAuthentication", common)))["data"]["result"], 0);
    EXPECT_EQ(StatusOf(Call(ValidRequest("AccountBindIdCard", common))), 1000);
    EXPECT_EQ(ReplyOf(Call(ValidRequest("UserIdCardAuthentication", common)))["data"]["result"], 1);
    EXPECT_EQ(ReplyOf(Call(ValidRequest("WithdrawAccountInfo", common)))["data"]["wx_account"], "");
    EXPECT_EQ(StatusOf(Call(ValidRequest("WithdrawAccountBindWechat", common))), 1000);
    const auto account = ReplyOf(Call(ValidRequest("WithdrawAccountInfo", common)))["data"];
    EXPECT_NE(account["wx_account"], "");
    // This is the nickname the binding request carried, now given back by another family.
    EXPECT_EQ(account["wx_nickname"], "nick");
    // Comes from the identity binding further up, so the second binding has not wiped out the
    // first.
    EXPECT_NE(account["id_card"], "");
}

TEST_F(SimTest, TheJournalRedactsTokensIdentityNumbersAndNames)
{
    const std::string openUid = Login("dev-1");
    // These two requests bring the tokens, numbers and names that the checks below look for.
    Call(ValidRequest("WithdrawAccountBindWechat", CommonParams("dev-1", openUid)));
    Call(ValidRequest("AccountBindIdCard", CommonParams("dev-1", openUid)));
    for (const auto& entry : sim->Journal()) {
        for (const char* key : {"access_token", "id_no", "real_name"}) {
            // The guard is needed because at() throws on a missing key, and not every request
            // carries these fields; the login has none of them to check.
            if (entry.params.contains(key)) {
                EXPECT_EQ(entry.params.at(key), "***") << entry.family << " " << key;
            }
        }
        EXPECT_TRUE(entry.params.contains("app_sign"));
    }
    // Searches the raw text the control route sends, so a secret would be found in any field of an
    // entry and not just among its parameters.
    const auto journal = client->Get("/__sim/journal");
    ASSERT_TRUE(journal);
    // The identity number is looked for both as plain text and in its encrypted form, since
    // neither may appear.
    for (const std::string& secret : {std::string("tok-secret"), EncryptedField(kIdNumber), std::string(kIdNumber),
                                      std::string("张三"), std::string(kAppSecret)}) {
        EXPECT_EQ(journal->body.find(secret), std::string::npos) << secret;
    }
    // Kept in a local variable because begin, end and the iterator found must all belong to the
    // same container, and it must still exist when the iterator is read.
    const auto journalled = sim->Journal();
    const auto binding = std::find_if(journalled.begin(), journalled.end(),
                                      [](const JournalEntry& e) { return e.family == "WithdrawAccountBindWechat"; });
    ASSERT_NE(binding, journalled.end());
    EXPECT_EQ(binding->params.at("wx_nickname"), "nick");  // the rest stays readable
}

TEST_F(SimTest, ReplyDataCanBeReplacedPerFamily)
{
    sim->SetReplyData(
        "VersionCheck",
        R"({"button_desc":"","force_flag":1,"title":"New","up_type":"","update_flag":true,"ver_desc":"d","ver_link":"https://store.quillborne.example/x"})");
    auto data = ReplyOf(Call(ValidRequest("VersionCheck")))["data"];
    EXPECT_EQ(data["update_flag"], true);
    EXPECT_EQ(data["force_flag"], 1);
    // Takes the replacement back; update_flag returns to the false of the built-in reply.
    sim->SetReplyData("VersionCheck", "");
    EXPECT_EQ(ReplyOf(Call(ValidRequest("VersionCheck")))["data"]["update_flag"], false);
    // Malformed text is refused when it is set, so it can never reach a client as a broken reply.
    // An unknown family throws in the same way, as it does in SetFault.
    EXPECT_THROW(sim->SetReplyData("VersionCheck", "{"), std::invalid_argument);
    EXPECT_THROW(sim->SetReplyData("NoSuchFamily", "{}"), std::invalid_argument);
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
