// The constant table: its rows by Key, and the array by ConstType that InitArrays builds once
// the pre-read tables are read; the queries below read that array.
#pragma once

#include "app/table/ConstArrayCategory.h"
#include "app/table/ConstTableConfig.h"
#include "app/table/ConstType.h"

#include <string>
#include <string_view>

namespace Quillborne::App {

class ConstTableConfigCategory final : public ConstArrayCategory<ConstTableConfig, ConstTableConfigCategory> {
public:
    static constexpr std::string_view MissingKeyFormat = "Can't find key {0} in ConstConfig";

    // The row's IntVal / FloatVal / StringVal, or defaultValue when the table has no row of
    // that key. Before InitArrays every query logs (as GetData does) and gives its default.
    static int QueryInt(ConstType type, int defaultValue = 0)
    {
        const ConstTableConfig* row = GetData(static_cast<int>(type));
        return row != nullptr ? row->IntVal : defaultValue;
    }
    static float QueryFloat(ConstType type, float defaultValue = 0)
    {
        const ConstTableConfig* row = GetData(static_cast<int>(type));
        return row != nullptr ? row->FloatVal : defaultValue;
    }
    static std::string QueryString(ConstType type, std::string_view defaultValue = {})
    {
        return QueryRowString(static_cast<int>(type), defaultValue);
    }

    // The same by member name: a name that is not a ConstType member throws
    // std::invalid_argument and logs nothing.
    static int QueryIntFromConstType(std::string_view nickName) { return QueryInt(ParseEnumName<ConstType>(nickName), 0); }
    static float QueryFloatFormConstType(std::string_view nickName)
    {
        return QueryFloat(ParseEnumName<ConstType>(nickName), 0);
    }
    static std::string QueryStringFromConstType(std::string_view enumString)
    {
        return QueryString(ParseEnumName<ConstType>(enumString), {});
    }
    static ConstType QueryConstTypeFromStringEnum(std::string_view enumString) { return ParseEnumName<ConstType>(enumString); }
};

}  // namespace Quillborne::App
