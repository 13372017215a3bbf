// The rank upload record as the request body: keys in member order, no white space, an unset
// text as null.
#include "online/reply/RankRecords.h"
#include "services/json/JsonHelper.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Quillborne::AppComponent::Replies {
namespace {

using Framework::JsonHelper;

// Writes five rank upload records with JsonHelper::ToJson and compares each with its exact text.
// The records are filled first and then go through one loop over a table, where a mismatch prints
// the case's name and the loop carries on. Comparing whole texts checks key order, spacing, nulls
// and escapes together.
TEST(GameRankUploadInfoWriter, WritesEveryKeyInOrderWithoutWhiteSpace)
{
    struct Case {
        const char* name;
        GameRankUploadInfo info;
        std::string json;
    };
    GameRankUploadInfo score;
    score.end_time = 1700028800;
    score.rank_type = "score";
    score.score = 4200;
    score.start_time = 1700028700;
    // Copied once score is filled, so both records have the same end and start times.
    GameRankUploadInfo time = score;
    time.rank_type = "time";
    time.score = 93;
    time.time_type = "day;week;month;total";
    GameRankUploadInfo noStart;
    noStart.end_time = 1700028800;
    noStart.rank_type = "level";
    noStart.score = 12;
    // Both ends of the 64-bit range must come out digit for digit; passing through a double would
    // round 9223372036854775807. The empty time_type must stay "" and not turn into the null of an
    // unset text.
    GameRankUploadInfo wide;
    wide.end_time = std::numeric_limits<std::int64_t>::max();
    wide.rank_type = "grand \"lv\"\n";
    wide.score = -1;
    wide.start_time = std::numeric_limits<std::int64_t>::min();
    wide.time_type = "";
    const Case cases[] = {
        {"score upload: time_type null", score,
         R"({"end_time":1700028800,"rank_type":"score","score":4200,"start_time":1700028700,"time_type":null})"},
        {"time upload", time,
         R"({"end_time":1700028800,"rank_type":"time","score":93,"start_time":1700028700,"time_type":"day;week;month;total"})"},
        {"no game start: start_time 0", noStart,
         R"({"end_time":1700028800,"rank_type":"level","score":12,"start_time":0,"time_type":null})"},
        {"unset rank kind", GameRankUploadInfo{}, R"({"end_time":0,"rank_type":null,"score":0,"start_time":0,"time_type":null})"},
        {"64-bit ends, escapes, empty text", wide,
         R"({"end_time":9223372036854775807,"rank_type":"grand \"lv\"\n","score":-1,"start_time":-9223372036854775808,"time_type":""})"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonHelper::ToJson(c.info), c.json) << c.name;
}

}  // namespace
}  // namespace Quillborne::AppComponent::Replies
