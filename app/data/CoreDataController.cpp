#include "app/data/CoreDataController.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "kernel/log/Log.h"

namespace Quillborne::App {

void CoreDataController::TodayIsNewDayFirstLogin()
{
    AppComponent::DataRecordComponent* settings = AppComponent::AppBoot::DataRecord;
    if (settings == nullptr) {
        Framework::Log::Error("The settings component is not created: the play days are not counted.");
        return;
    }
    if (!settings->HasKey(PlayDayKey)) {
        settings->SetInt(PlayDayKey, 1);
        return;
    }
    settings->SetInt(PlayDayKey, settings->GetInt(PlayDayKey) + 1);
}

}  // namespace Quillborne::App
