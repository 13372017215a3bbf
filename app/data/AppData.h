// The app's two data records for all other code: loads them at start-up, holds their
// controllers, and saves, resets or deletes them.
#pragma once

#include "app/data/CoreDataController.h"
#include "app/data/NetCacheDataController.h"
#include "services/records/AttributeLibrary.h"

#include <memory>

namespace Quillborne::App {

// The app layer's classes that carry framework attributes: the two record controllers.
const Framework::AttributeLibrary& AppDataRecords();

// Main thread only. Static: nothing is made of it.
class AppData {
public:
    AppData() = delete;

    // Null until LoadAppDatas; replaced by new controllers at every LoadAppDatas.
    static inline std::shared_ptr<CoreDataController> CoreData;
    static inline std::shared_ptr<NetCacheDataController> NetCacheData;

    // Registers the app's records with the attribute registry (once is kept however often it
    // runs), loads every registered record, then takes both controllers.
    static void LoadAppDatas();
    static void OnLoadAppDatasFinish();
    // Tell the core controller a table stage is done. Before LoadAppDatas they throw
    // QuillborneFrameworkException "App data records are not loaded.".
    static void OnTablePreReadDone();
    static void OnTableDelayReadDone();
    // The settings facade's Save: the records, then the settings store. Before the boot
    // object made the settings component it throws "DataRecord component is not created.".
    static void SaveAppDatas();
    // Every record new, initialised and written into the store at once.
    static void ResetAppDatas();
    // Every record's key removed from the store; the controllers keep their objects, and the
    // next save writes the records again.
    static void DeleteAppDatas();
};

}  // namespace Quillborne::App
