// The core record of the app: the user's privacy consent and the player's money, kept as one
// compact JSON text under "Quillborne.App.CoreData".
#pragma once

#include "services/json/JsonFields.h"
#include "services/records/IObjectDataRecord.h"

namespace Quillborne::App {

class CoreData : public Framework::IObjectDataRecord {
public:
    bool _isPrivacyAgree = false;
    int playerMoney = 0;
    int playerMoneyConsume = 0;

    // A new record: 100 money, none consumed, no consent.
    void InitializeData() override;
    void OnLoadDataFinish() override {}

    static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("_isPrivacyAgree", &CoreData::_isPrivacyAgree),
                                                               Framework::Json::Field("playerMoney", &CoreData::playerMoney),
                                                               Framework::Json::Field("playerMoneyConsume", &CoreData::playerMoneyConsume));
};

}  // namespace Quillborne::App
