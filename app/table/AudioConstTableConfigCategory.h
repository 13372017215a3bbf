// The audio constant table: its rows by Key, and the array by AudioConstType, built as soon as
// the table's read ends.
#pragma once

#include "app/table/AudioConstTableConfig.h"
#include "app/table/AudioConstType.h"
#include "app/table/ConstArrayCategory.h"

#include <string>
#include <string_view>

namespace Quillborne::App {

class AudioConstTableConfigCategory final : public ConstArrayCategory<AudioConstTableConfig, AudioConstTableConfigCategory> {
public:
    static constexpr std::string_view MissingKeyFormat = "Can't find key {0} in AudioConstTableConfig";

    // The row's StringVal, or defaultValue when the table has no row of that key. Before the
    // table is read it logs (as GetData does) and gives the default.
    static std::string QueryString(AudioConstType type, std::string_view defaultValue = {})
    {
        return QueryRowString(static_cast<int>(type), defaultValue);
    }
    // The same by member name, with the empty text as default: a name that is not an
    // AudioConstType member throws std::invalid_argument and logs nothing.
    static std::string QueryStringFromConstType(std::string_view nickName)
    {
        return QueryString(ParseEnumName<AudioConstType>(nickName), {});
    }

    // Fills the map by Key, then builds the array by AudioConstType.
    void EndInit() override;
};

}  // namespace Quillborne::App
