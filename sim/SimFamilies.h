// The request families as the server sees them: method, path, the query keys each adds to the
// common ones, its JSON body, and how requests that share a path are told apart.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Sim {

enum class MemberKind { TextOrNull, Int32, Int64 };

struct BodyMember {
    std::string_view name;
    MemberKind kind;
};

// What `data` of the family's envelope holds.
enum class DataKind { Flag, Record, List };

struct FamilySpec {
    std::string_view name;
    std::string_view method;
    std::string_view path;               // from the host root, "/Mossfern/..."
    std::vector<std::string_view> keys;  // query keys besides the common ones and app_sign
    std::vector<BodyMember> body;        // empty: the family sends no body
    DataKind data = DataKind::Record;
    bool HasBody() const { return !body.empty(); }
};

// The twelve common query keys, in byte order.
const std::vector<std::string_view>& CommonKeys();

// All families, in the client's table order.
const std::vector<FamilySpec>& FamilyTable();
const FamilySpec* FindFamily(std::string_view name);

// Families served at a path (empty when none).
std::vector<const FamilySpec*> FamiliesAt(std::string_view path);

// Picks the family of a request at a shared path from its query keys and body. Never null when
// `candidates` is not empty; `why` is set when the request names no family of the path clearly
// (the first candidate is returned then).
const FamilySpec* Classify(const std::vector<const FamilySpec*>& candidates,
                           const std::map<std::string, std::string>& params, const nlohmann::ordered_json* body,
                           std::string& why);

// Checks a parsed body against the family's members: names, order and kinds. False with the
// broken rule in `why`.
bool CheckBody(const FamilySpec& family, const nlohmann::ordered_json& body, std::string& why);

}  // namespace Quillborne::Sim
