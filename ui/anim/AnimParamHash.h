// A table of tween parameters keyed by AnimParamType, read from an array of alternating key
// and value pairs, as hot-update code hands them to AnimSystem::ValueTo.
#pragma once

#include "ui/anim/AnimEnums.h"

#include <any>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::UI {

class AnimParamHash : public std::unordered_map<AnimParamType, std::any> {
public:
    AnimParamHash() = default;
    // Throws as SetData does.
    explicit AnimParamHash(const std::vector<std::any>& l_params);

    // Empties the table, then reads the pairs from index 0; a later pair with the same key
    // overwrites the earlier value. A key that is not an AnimParamType throws
    // std::invalid_argument, an odd-length array std::out_of_range; the table then holds
    // nothing.
    AnimParamHash& SetData(const std::vector<std::any>& l_params);
};

}  // namespace Quillborne::Framework::UI
