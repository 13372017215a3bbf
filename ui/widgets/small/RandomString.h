// A random text built from word lists: one word drawn from each named list, with joiners
// between. Each list is the built-in text resource of its name, split at splitChar.
#pragma once

#include "platform/engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quillborne::Framework::UI {

class RandomString : public Engine::Component {
public:
    using SubStrings = std::map<std::string, std::vector<std::string>>;

    // Empty names stand for none and are skipped.
    std::vector<std::string> subStringList;
    char splitChar = ',';
    // None until InitData has a list to read.
    std::optional<SubStrings> subStringsData;

    void Init(std::vector<std::string> l_subStringList, char l_splitChar);
    // Reads every named list into a new map; a name listed twice is read once (logged), a
    // missing resource leaves its name out (logged).
    void InitData();
    // A word of each list named in l_subStringList that the map holds, in order, each
    // followed by l_addChar[i] when there is one (also after a name without a list). None
    // when there is no map, the map is empty, or nothing was appended.
    std::optional<std::string> GetRandomResult(std::span<const std::string> l_subStringList,
                                               std::span<const std::string> l_addChar = {}) const;
    // A word drawn uniformly; none from an empty list.
    static std::optional<std::string> GetSubString(const std::vector<std::string>& words);

    // "subStringList" (array of texts), "splitChar" (a text of one character).
    void ApplyFields(const nlohmann::json& fields);
};

}  // namespace Quillborne::Framework::UI
