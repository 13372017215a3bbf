// The strict reply reader on a user information reply: any text reads or fails with a reason;
// a text it reads is one JSON object to nlohmann-json too, whose last status and uid are the
// ones read.
#include "online/reply/Replies.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quillborne::AppComponent::Replies;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UserInfoRoot root;
    std::string error;
    if (!ReplyReader::Read(text, root, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) std::abort();
    const auto status = tree.find("status");
    if (status != tree.end() && status->get<std::int64_t>() != root.status) std::abort();
    const auto payload = tree.find("data");
    if (payload != tree.end() && payload->is_object()) {
        if (root.data == nullptr) std::abort();
        const auto uid = payload->find("uid");
        if (uid != payload->end() && uid->get<std::int64_t>() != root.data->uid) std::abort();
    } else if (root.data != nullptr) {
        std::abort();
    }
    return 0;
}
