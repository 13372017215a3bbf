// The controller of the online cache record.
#pragma once

#include "app/data/NetCacheData.h"
#include "services/records/ObjectDataRecord.h"

namespace Quillborne::App {

// Main thread only.
class NetCacheDataController : public Framework::ObjectDataRecord<NetCacheData> {
public:
    // Memory only until the next save.
    void SetGoldAndMoney_Balance(int gold, float money)
    {
        Data()._gold_balance = gold;
        Data()._money_balance = money;
    }

    void OnTableDelayReadDone() {}
    void OnLoadDataFinish() override {}
};

}  // namespace Quillborne::App
