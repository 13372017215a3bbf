// The app's data records: registration, loading and the whole-table operations.
#include "app/data/AppData.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "services/records/AppDataAttribute.h"
#include "services/records/AppDataHelper.h"
#include "services/records/AttributeManager.h"

namespace Quillborne::App {

using Framework::AppDataHelper;

const Framework::AttributeLibrary& AppDataRecords()
{
    static const Framework::AttributeLibrary library = [] {
        Framework::AttributeLibrary lib("Quillborne.App");
        lib.Mark<CoreDataController>(Framework::AppDataAttribute());
        lib.Mark<NetCacheDataController>(Framework::AppDataAttribute());
        return lib;
    }();
    return library;
}

void AppData::LoadAppDatas()
{
    // The table component adds the app layer to the registry at its start-up; adding the
    // records here too keeps a load right when that has not run (the registry keeps one
    // entry per class however often a library is added).
    Framework::AttributeManager::Instance().Add(AppDataRecords());
    // A stored record whose text cannot be read is logged by the record and replaced by a
    // new one, so one bad save never stops every later start.
    AppDataHelper::Instance().LoadDatas();
    OnLoadAppDatasFinish();
}

void AppData::OnLoadAppDatasFinish()
{
    CoreData = AppDataHelper::GetController<CoreDataController, App::CoreData>();
    NetCacheData = AppDataHelper::GetController<NetCacheDataController, App::NetCacheData>();
}

namespace {

CoreDataController& LoadedCore()
{
    if (!AppData::CoreData) throw Framework::QuillborneFrameworkException("App data records are not loaded.");
    return *AppData::CoreData;
}

}  // namespace

void AppData::OnTablePreReadDone() { LoadedCore().OnTablePreReadDone(); }

void AppData::OnTableDelayReadDone() { LoadedCore().OnTableDelayReadDone(); }

void AppData::SaveAppDatas()
{
    AppComponent::DataRecordComponent* settings = AppComponent::AppBoot::DataRecord;
    if (settings == nullptr) throw Framework::QuillborneFrameworkException("DataRecord component is not created.");
    settings->Save();
}

void AppData::ResetAppDatas() { AppDataHelper::Instance().ResetDatas(); }

void AppData::DeleteAppDatas()
{
    AppDataHelper::Instance().DeleteDatas();
    // A framework record that was deleted is not written back by the next save of all
    // records. The app keeps its records' older behaviour instead: the controllers hold their
    // objects, and the next settings save (a pause, say) writes them again with the values in
    // memory. Handing each its own object back re-arms it.
    if (CoreData) CoreData->SetData(CoreData->Data());
    if (NetCacheData) NetCacheData->SetData(NetCacheData->Data());
}

}  // namespace Quillborne::App
