// The two document kinds built from the reader, compiled once.
#include "platform/json/JsonDocument.h"

namespace Engine::Json {

template class JsonDocument<nlohmann::json>;
template class JsonDocument<nlohmann::ordered_json>;

nlohmann::json ReadDocument(std::string_view text)
{
    auto document = JsonDocument<nlohmann::json>::Read(text);
    return document ? std::move(*document) : nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace Engine::Json
