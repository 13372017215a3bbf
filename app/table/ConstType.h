// The keys of the constant table, as the enum that indexes its array. Member names are the
// rows' Key texts.
#pragma once

#include "app/table/EnumNames.h"

#include <array>
#include <string_view>

namespace Quillborne::App {

enum class ConstType : int {
    Float_RemoveBlockDuration = 0,
    Int_GoCouneMin = 1,
    Int_GoCouneMax = 2,
    Int_BlockTypeCount = 3,
    Float_TipTime = 4,
    Int_BlocksRow = 5,
    Int_BlockCol = 6,
    Int_OverTarget = 7,
    Int_ExchangeRefreshProp = 8,
    Int_ExchangeRemoveProp = 9,
    Int_ExchangeReplaceProp = 10,
    S_RemovePropTip = 11,
    S_ReplacePropTip = 12,
};

template <>
struct EnumNames<ConstType> {
    static constexpr std::string_view TypeName = "Quillborne.App.ConstType";
    static constexpr std::array<std::string_view, 13> Names{
        "Float_RemoveBlockDuration", "Int_GoCouneMin",          "Int_GoCouneMax",         "Int_BlockTypeCount",
        "Float_TipTime",             "Int_BlocksRow",           "Int_BlockCol",           "Int_OverTarget",
        "Int_ExchangeRefreshProp",   "Int_ExchangeRemoveProp",  "Int_ExchangeReplaceProp", "S_RemovePropTip",
        "S_ReplacePropTip",
    };
};

}  // namespace Quillborne::App
