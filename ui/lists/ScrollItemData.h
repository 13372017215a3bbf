// One entry of a list's data: a bag of named values that the item view reads what it shows from.
#pragma once

#include <any>
#include <map>
#include <string>

namespace Quillborne::Framework::UI {

using ScrollItemData = std::map<std::string, std::any, std::less<>>;

}  // namespace Quillborne::Framework::UI
