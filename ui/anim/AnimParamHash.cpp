/*
 * Fills the parameter table from alternating keys and values, checking the length and each key's
 * type before the table takes the result.
 */
#include "ui/anim/AnimParamHash.h"

#include <stdexcept>

namespace Quillborne::Framework::UI {

AnimParamHash::AnimParamHash(const std::vector<std::any>& l_params) { SetData(l_params); }

AnimParamHash& AnimParamHash::SetData(const std::vector<std::any>& l_params)
{
    clear();
    if (l_params.size() % 2 != 0) throw std::out_of_range("Index was outside the bounds of the array.");
    // The pairs gather here first, so a bad key halfway leaves no partial table.
    AnimParamHash read;
    for (std::size_t i = 0; i < l_params.size(); i += 2) {
        const auto* key = std::any_cast<AnimParamType>(&l_params[i]);
        if (key == nullptr) throw std::invalid_argument("Specified cast is not valid.");
        read[*key] = l_params[i + 1];
    }
    swap(read);
    return *this;
}

}  // namespace Quillborne::Framework::UI
