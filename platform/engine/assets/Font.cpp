// Reading a font's document.
#include "platform/engine/assets/Font.h"

#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace Engine {

// Builds a font from a small JSON document, checking the cell width before any font is made and
// falling back to the default width when none is given.
Font::Font(std::string name, float advance) : Asset(std::move(name), AssetType::Font), m_advance(advance) {}

std::shared_ptr<Font> Font::FromJson(std::string name, std::string_view text, std::string& error)
{
    const nlohmann::json document = Json::ReadDocument(text);
    if (document.is_discarded() || !document.is_object()) {
        error = "font " + name + ": the content is not a JSON object";
        return nullptr;
    }
    float advance = DefaultAdvance;
    if (auto found = document.find("advance"); found != document.end()) {
        // The kind is tested first because get<double> throws on a text, for example. The bounds
        // are uneven: 4 passes, 0 does not.
        if (!found->is_number() || !(found->get<double>() > 0) || found->get<double>() > 4) {
            error = "font " + name + ": \"advance\" is not a number in (0, 4]";
            return nullptr;
        }
        advance = found->get<float>();
    }
    return std::make_shared<Font>(std::move(name), advance);
}

}  // namespace Engine
