// The controller of the core record: the loaded CoreData, the consent, and the play-day
// counter (the plain int setting "playDay").
#pragma once

#include "app/data/CoreData.h"
#include "services/records/ObjectDataRecord.h"

namespace Quillborne::App {

// Main thread only.
class CoreDataController : public Framework::ObjectDataRecord<CoreData> {
public:
    static constexpr std::string_view PlayDayKey = "playDay";

    bool GetIsPrivacyAgree() const { return Data()._isPrivacyAgree; }
    // Memory only: the caller writes the record (SaveData) when the consent must last.
    void SetIsPrivacyAgree(bool isAgree) { Data()._isPrivacyAgree = isAgree; }

    // Counts one more distinct start day: "playDay" becomes 1 when absent, else rises by one.
    // Written through the settings facade, so it saves at once when every change saves; before
    // the boot object made that facade it throws "DataRecord component is not created.".
    void TodayIsNewDayFirstLogin();

    void OnTablePreReadDone() {}
    void OnTableDelayReadDone() {}
    void OnLoadDataFinish() override {}
};

}  // namespace Quillborne::App
