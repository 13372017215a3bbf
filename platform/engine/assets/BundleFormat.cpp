// The bundle index: type names, entry path rules, parsing and writing.
#include "platform/engine/assets/BundleFormat.h"

#include "platform/engine/PathCheck.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <set>

namespace Engine {

namespace {

// Holds the rules a bundle's index must meet and converts the index between JSON text and
// BundleIndex. Parsing stops at the first broken rule and returns nothing but the error text, so a
// caller never sees a half-read index. Asset and scene paths go through one shared check, which
// builds on the entry path rules, and asset types are looked up in a single name table that
// writing uses as well.
struct TypeName {
    AssetType type;
    const char* text;
};

// Parsing and printing share this table, so a listed type reads back as it was written. Adding a
// row also makes the index accept that type.
constexpr TypeName kIndexTypes[] = {
    {AssetType::Text, "Text"},
    {AssetType::Bytes, "Bytes"},
    {AssetType::Config, "Config"},
    {AssetType::SceneObjectTemplate, "SceneObjectTemplate"},
    {AssetType::Texture, "Texture"},
    {AssetType::AudioClip, "AudioClip"},
    {AssetType::Font, "Font"},
};

std::string Quoted(std::string_view path) { return "\"" + PathCheck::Printable(path) + "\""; }

// Well-formed UTF-8 without overlong forms or surrogates: the index is JSON, and JSON is UTF-8.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (lead < 0x80) { ++i; continue; }
        // The lead byte gives the number of following bytes and the smallest code that needs this
        // length. C0 and C1 could only start overlong forms, and F5 and above would pass 0x10FFFF,
        // so they fall through to the refusal.
        if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; min = 0x80; code = lead & 0x1Fu; }
        else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; min = 0x800; code = lead & 0x0Fu; }
        else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; min = 0x10000; code = lead & 0x07u; }
        else return false;
        // The lead byte counts too: with two bytes left and extra = 2 the sequence is cut short
        // and refused, which also keeps the loop below inside the text.
        if (text.size() - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) return false;
            // Each following byte adds six bits. E2 82 AC gives 2, then 2 * 64 + 2 = 130, then 130
            // * 64 + 44 = 8364, which is U+20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes are for, so this overlong
        // slash is refused.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

const char* ToString(AssetType type)
{
    // These names are kept out of the table so that ParseIndexAssetType refuses them in an index.
    switch (type) {
    case AssetType::Any: return "Any";
    case AssetType::Scene: return "Scene";
    case AssetType::AssetBundle: return "AssetBundle";
    case AssetType::Material: return "Material";
    default: break;
    }
    for (const TypeName& entry : kIndexTypes)
        if (entry.type == type) return entry.text;
    return "Unknown";
}

std::optional<AssetType> ParseIndexAssetType(std::string_view text)
{
    for (const TypeName& entry : kIndexTypes)
        if (text == entry.text) return entry.type;
    return std::nullopt;
}

bool BundleFormat::IsSafeEntryPath(std::string_view path)
{
    if (!PathCheck::IsSafeRelative(path) || !IsUtf8(path)) return false;
    for (char c : path) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would count as
        // control characters below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash is seen: for "a/" the second round
    // starts at 2, finds an empty segment and refuses the path. An empty path fails the same way
    // in the first round.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        // Empty segments ("a//b", "a/") and "." would give one entry two spellings.
        if (segment.empty() || segment == ".") return false;
        start = end + 1;
    }
    return true;
}

std::string BundleFormat::SceneNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    // Only the last extension goes, so "Main.old.scene" gives "Main.old". A dot in first place is
    // kept, so ".scene" stays whole instead of becoming an empty name.
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

std::optional<BundleIndex> BundleIndex::Parse(std::string_view text, std::string& error)
{
    const nlohmann::json document = Json::ReadDocument(text);
    if (document.is_discarded() || !document.is_object()) {
        error = "the index is not a JSON object";
        return std::nullopt;
    }
    BundleIndex index;
    // Shared by both lists, so a path cannot be an asset and a scene at once, nor appear twice in
    // one list.
    std::set<std::string, std::less<>> seen;
    // Returns the accepted path or sets `error`. The path is recorded in `seen` last, once the
    // other rules have passed.
    auto checkPath = [&](const nlohmann::json& value, const char* what) -> std::optional<std::string> {
        if (!value.is_string()) {
            error = std::string("a ") + what + " path is not a text";
            return std::nullopt;
        }
        std::string path = value.get<std::string>();
        if (!BundleFormat::IsSafeEntryPath(path)) {
            error = std::string("the ") + what + " path " + Quoted(path) + " is not a safe relative path";
            return std::nullopt;
        }
        if (path == BundleFormat::IndexEntry) {
            error = std::string("the ") + what + " path " + Quoted(path) + " is the index itself";
            return std::nullopt;
        }
        if (!seen.insert(path).second) {
            error = "the path " + Quoted(path) + " is named twice";
            return std::nullopt;
        }
        return path;
    };

    // A missing list counts as empty, so "{}" parses to an index without assets or scenes; a list
    // of the wrong kind is an error.
    if (auto assets = document.find("assets"); assets != document.end()) {
        if (!assets->is_array()) {
            error = "\"assets\" is not a list";
            return std::nullopt;
        }
        for (const nlohmann::json& item : *assets) {
            if (!item.is_object()) {
                error = "an asset entry is not an object";
                return std::nullopt;
            }
            auto path = item.find("path");
            auto type = item.find("type");
            if (path == item.end() || type == item.end()) {
                error = "an asset entry lacks its \"path\" or \"type\"";
                return std::nullopt;
            }
            std::optional<std::string> checked = checkPath(*path, "asset");
            if (!checked) return std::nullopt;
            // A type that is not a string takes the same error path as an unknown name, since
            // calling get on it directly would throw.
            const std::optional<AssetType> parsed =
                type->is_string() ? ParseIndexAssetType(type->get<std::string>()) : std::nullopt;
            if (!parsed) {
                // dump works for a JSON value of any kind, so a number or object given as the type
                // can be shown too.
                error = "the asset " + Quoted(*checked) + " has an unknown type " + Quoted(type->dump());
                return std::nullopt;
            }
            index.assets.push_back({std::move(*checked), *parsed});
        }
    }
    if (auto scenes = document.find("scenes"); scenes != document.end()) {
        if (!scenes->is_array()) {
            error = "\"scenes\" is not a list";
            return std::nullopt;
        }
        for (const nlohmann::json& item : *scenes) {
            std::optional<std::string> checked = checkPath(item, "scene");
            if (!checked) return std::nullopt;
            index.scenes.push_back(std::move(*checked));
        }
    }
    return index;
}

// Checks nothing itself: an entry typed Material is written as "Material", which Parse then
// refuses. Paths must be UTF-8, because dump throws on other bytes.
std::string BundleIndex::ToJson() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : assets) list.push_back({{"path", entry.path}, {"type", ToString(entry.type)}});
    nlohmann::json document = nlohmann::json::object();
    // Both keys are written even when their lists are empty.
    document["assets"] = std::move(list);
    document["scenes"] = scenes;
    return document.dump(1, '\t');
}

}  // namespace Engine
