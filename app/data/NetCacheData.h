// The online cache record: gold and money balances, invite code and link, kept as one compact
// JSON text under "Quillborne.App.NetCacheData".
#pragma once

#include "services/json/JsonFields.h"
#include "services/records/IObjectDataRecord.h"

#include <optional>
#include <string>

namespace Quillborne::App {

class NetCacheData : public Framework::IObjectDataRecord {
public:
    // A float, and written as one ("0.0", "1.25"): readers of the stored text expect a
    // number with a fraction, never an integer or a widened double's digits.
    float _money_balance = 0;
    int _gold_balance = 0;
    // None until the server gives them; stored as JSON null.
    std::optional<std::string> _invite_code;
    std::optional<std::string> _invite_link;

    // A new record keeps the values above.
    void InitializeData() override {}
    void OnLoadDataFinish() override {}

    static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("_money_balance", &NetCacheData::_money_balance),
                                                               Framework::Json::Field("_gold_balance", &NetCacheData::_gold_balance),
                                                               Framework::Json::Field("_invite_code", &NetCacheData::_invite_code),
                                                               Framework::Json::Field("_invite_link", &NetCacheData::_invite_link));
};

}  // namespace Quillborne::App
