// The simulator's remote configuration route: its contract and its answers.
#include "sim/SimPellam.h"

#include "sim/SimFamilies.h"
#include "sim/SimSignature.h"

#include <algorithm>

namespace Quillborne::Sim {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kPathSuffix = "/base/prod/";
constexpr std::string_view kKeys[] = {"channel", "item_key", "sign", "version_code"};

// The empty test is needed because all_of accepts an empty range. Ten digits pass and eleven fail.
bool IsDigits(std::string_view text)
{
    return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Json DefaultItemData(std::string_view item)
{
    if (item == "APPSTORE_URL_CODE") return Json{{"APPSTORE_URL_CODE", Json{{"app_url_code", kPellamAppUrlCode}}}};
    return Json{{"IsOpenFullModule", 1}};
}

// Returns the first broken rule, or an empty text when all hold. The path must already start with
// kPellamPathPrefix: the prefix is cut off by length without being compared, and substr throws
// when the path is shorter.
std::string Check(std::string_view method, std::string_view path, bool hasBody, const std::map<std::string, std::string>& params,
                  std::string_view appKey, std::string_view remoteConfigSign, int& rejectStatus)
{
    rejectStatus = 1003;
    if (method != "GET") return "method " + std::string(method) + ", expected GET";
    if (hasBody) return "unexpected body";
    std::string_view key = path.substr(kPellamPathPrefix.size());
    // With "/pellam/api/app/config/v2/abc/base/prod/" the key is "abc/base/prod/" here and "abc"
    // once the suffix is removed.
    if (!key.ends_with(kPathSuffix)) return "path does not end in " + std::string(kPathSuffix);
    key.remove_suffix(kPathSuffix.size());
    if (key != appKey) return "the path's application key is not the configured key";
    // The two loops together admit exactly the four keys. They must stay ahead of the params.at
    // calls below, which throw on a missing key.
    for (const auto expected : kKeys)
        if (!params.contains(std::string(expected))) return "missing query key " + std::string(expected);
    for (const auto& [name, value] : params)
        if (std::find(std::begin(kKeys), std::end(kKeys), name) == std::end(kKeys)) return "unexpected query key " + name;
    if (!IsPellamItem(params.at("item_key"))) return "item_key names no item";
    if (!IsDigits(params.at("version_code"))) return "version_code is not a decimal";
    // The sign is the digest of the application key directly followed by the secret, so it does
    // not depend on the other query values. With no secret configured every request is refused.
    // Only this rule answers 1001; the earlier ones leave 1003.
    if (remoteConfigSign.empty() || params.at("sign") != Md5UpperHex(std::string(appKey) + std::string(remoteConfigSign))) {
        rejectStatus = 1001;
        return "sign mismatch";
    }
    return {};
}

}  // namespace

const std::vector<std::string>& PellamItems()
{
    static const std::vector<std::string> items = {"APPSTORE_URL_CODE", "IsOpenFullModule"};
    return items;
}

bool IsPellamItem(std::string_view name)
{
    const auto& items = PellamItems();
    return std::find(items.begin(), items.end(), name) != items.end();
}

bool IsPellamPath(std::string_view path) { return path.starts_with(kPellamPathPrefix); }

bool IsKnownFamily(std::string_view name) { return FindFamily(name) != nullptr || IsPellamItem(name); }

PellamAnswer AnswerPellam(std::string_view method, std::string_view path, bool hasBody,
                          const std::map<std::string, std::string>& params, std::string_view appKey,
                          std::string_view remoteConfigSign, const Json* custom)
{
    PellamAnswer answer;
    const auto item = params.find("item_key");
    // Set before the check, so a refused request still carries its item's name. The key may be
    // missing at this point, hence find instead of at.
    answer.family = item != params.end() && IsPellamItem(item->second) ? item->second : std::string(kPellamUnknownItem);
    int rejectStatus = 1003;
    answer.verdict = Check(method, path, hasBody, params, appKey, remoteConfigSign, rejectStatus);
    if (!answer.verdict.empty()) {
        answer.status = rejectStatus;
        answer.data = nullptr;
        return answer;
    }
    // Reached only when every rule holds, so custom data never turns a refusal into a success. The
    // family is then a known item, as DefaultItemData expects, and the status keeps its initial
    // 1000.
    answer.data = custom != nullptr ? *custom : DefaultItemData(answer.family);
    return answer;
}

std::string PellamEnvelope(int status, const Json& data)
{
    Json reply;
    reply["status"] = status;
    reply["data"] = data;
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default handler would throw.
    // The indent of -1 gives the compact form.
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string PellamWrongKindReply(std::string_view item)
{
    // Each member swaps the kind that DefaultItemData gives it: a number for the text, and "1" for
    // the number 1. The status stays 1000, so the kind is the only thing wrong.
    Json data = item == "APPSTORE_URL_CODE" ? Json{{"APPSTORE_URL_CODE", Json{{"app_url_code", 7}}}}
                                            : Json{{"IsOpenFullModule", "1"}};
    return PellamEnvelope(1000, data);
}

}  // namespace Quillborne::Sim
