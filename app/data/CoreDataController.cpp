/*
 * Raises the play-day counter through the settings facade, apart from the CoreData record. It
 * checks no date itself: each call counts, so the caller decides when a new day has begun.
 */
#include "app/data/CoreDataController.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "kernel/base/QuillborneFrameworkException.h"

namespace Quillborne::App {

void CoreDataController::TodayIsNewDayFirstLogin()
{
    AppComponent::DataRecordComponent* settings = AppComponent::AppBoot::DataRecord;
    if (settings == nullptr) throw Framework::QuillborneFrameworkException("DataRecord component is not created.");
    if (!settings->HasKey(PlayDayKey)) {
        settings->SetInt(PlayDayKey, 1);
        return;
    }
    settings->SetInt(PlayDayKey, settings->GetInt(PlayDayKey) + 1);
}

}  // namespace Quillborne::App
