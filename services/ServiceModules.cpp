// The registration of every module of the services layer.
#include "services/ServiceModules.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/analytics/DataAnalyzeManager.h"
#include "services/audio/AudioManager.h"
#include "services/datanode/DataNodeManager.h"
#include "services/device/ReviewManager.h"
#include "services/device/ShareManager.h"
#include "services/device/VibrationManager.h"
#include "services/pool/ScenePoolManager.h"
#include "services/language/LanguageManager.h"
#include "services/records/DataRecordManager.h"
#include "services/scene/SceneManager.h"
#include "services/tables/TableConfigManager.h"
#include "services/timers/TimeManager.h"
#include "services/timers/TimerManager.h"

namespace Quillborne::Framework {

void RegisterServiceModules()
{
    FrameworkBoot::RegisterModuleType<Audio::AudioManager>();
    FrameworkBoot::RegisterModuleType<DataAnalyze::DataAnalyzeManager>();
    FrameworkBoot::RegisterModuleType<DataNode::DataNodeManager>();
    FrameworkBoot::RegisterModuleType<DataRecordManager>();
    FrameworkBoot::RegisterModuleType<LanguageManager::LanguageManager>();
    FrameworkBoot::RegisterModuleType<TableConfig::TableConfigManager>();
    FrameworkBoot::RegisterModuleType<ObjectPool::ScenePoolManager>();
    FrameworkBoot::RegisterModuleType<Scene::SceneManager>();
    FrameworkBoot::RegisterModuleType<Share::ShareManager>();
    FrameworkBoot::RegisterModuleType<Vibration::VibrationManager>();
    FrameworkBoot::RegisterModuleType<Review::ReviewManager>();
    FrameworkBoot::RegisterModuleType<Timer::TimeManager>();
    FrameworkBoot::RegisterModuleType<Timer::TimerManager>();
}

namespace {

// The build puts this file on the link line of every binary that links the layer, so linking
// the layer registers its modules before main, and before the first GetModule.
[[maybe_unused]] const bool s_registered = (RegisterServiceModules(), true);

}  // namespace

}  // namespace Quillborne::Framework
