/*
 * Turns a list of resource names into a map of word lists and draws from that map. Init stores the
 * names and separator and loads at once, whereas ApplyFields only stores them, so InitData must
 * run afterwards for new settings to reach GetRandomResult, which reads nothing but the loaded
 * map.
 */
#include "ui/widgets/small/RandomString.h"

#include "kernel/log/Log.h"
#include "kernel/utility/RandomHelper.h"
#include "platform/engine/ComponentFields.h"
#include "ui/widgets/small/WordList.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void RandomString::Init(std::vector<std::string> l_subStringList, char l_splitChar)
{
    subStringList = std::move(l_subStringList);
    splitChar = l_splitChar;
    InitData();
}

void RandomString::InitData()
{
    // An empty name list leaves subStringsData as it was, including a map from an earlier load.
    if (subStringList.empty()) return;
    SubStrings data;
    for (const std::string& name : subStringList) {
        if (name.empty()) continue;
        // Only lists that loaded are in data, so a repeated name whose resource is missing is
        // looked up again and reported as missing, not as a duplicate.
        if (data.contains(name)) {
            Log::Error("RandomString duplicate list name: " + name);
            continue;
        }
        if (std::optional<std::string> text = WordList::Load(name, "RandomString"))
            data.emplace(name, WordList::Split(*text, splitChar));
    }
    subStringsData = std::move(data);
}

std::optional<std::string> RandomString::GetRandomResult(std::span<const std::string> l_subStringList,
                                                         std::span<const std::string> l_addChar) const
{
    if (!subStringsData || subStringsData->empty()) return std::nullopt;
    // Stays none until something is appended, which keeps "nothing found" apart from an empty word
    // that was drawn. Names A, X, B with joiners "-" and "+", where A holds only "red", B only
    // "fox" and X is unknown, give "red-+fox".
    std::optional<std::string> result;
    auto append = [&result](const std::string& part) {
        if (!result) result.emplace();
        *result += part;
    };
    for (std::size_t i = 0; i < l_subStringList.size(); ++i) {
        if (auto found = subStringsData->find(l_subStringList[i]); found != subStringsData->end())
            if (std::optional<std::string> word = GetSubString(found->second)) append(*word);
        if (i < l_addChar.size()) append(l_addChar[i]);
    }
    return result;
}

std::optional<std::string> RandomString::GetSubString(const std::vector<std::string>& words)
{
    if (words.empty()) return std::nullopt;
    // Relies on Range leaving out its upper bound, since size() itself would index past the end.
    return words[static_cast<std::size_t>(RandomHelper::Range(0, static_cast<int>(words.size())))];
}

void RandomString::ApplyFields(const nlohmann::json& fields)
{
    const Engine::ComponentFields read(fields, *this, "RandomString");
    if (auto list = fields.find("subStringList"); list != fields.end()) {
        if (list->is_array()) {
            subStringList.clear();
            // An entry that is not a text becomes an empty name, which InitData skips.
            for (const auto& name : *list) subStringList.push_back(name.is_string() ? name.get<std::string>() : std::string());
        } else {
            Log::Error("RandomString subStringList must be an array of texts");
        }
    }
    WordList::ReadSeparator(read, "RandomString", splitChar);
}

}  // namespace Quillborne::Framework::UI
