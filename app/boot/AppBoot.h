// The boot object of the first scene: configures the process, makes the sixteen app components
// once and publishes them here (the one way all code reaches the framework), passes every frame
// and application callback on, starts the asset system and, when it is ready, the start-up
// procedures; its destruction stops the framework.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"
#include "kernel/singleton/SingletonHolder.h"

namespace Quillborne::Framework {
class FrameUpdater;
}

namespace Quillborne::AppComponent {

class EventComponent;
class FsmComponent;
class ProcedureComponent;
class DataRecordComponent;
class TableConfigComponent;
class DataNodeComponent;
class TimeComponent;
class TimerComponent;
class ScenePoolComponent;
class LanguageComponent;
class SceneComponent;
class AudioComponent;
class DataAnalyzeComponent;
class ShareComponent;
class VibrationComponent;
class ReviewComponent;

class AppBoot : public Framework::ComponentSingleton<AppBoot> {
public:
    static constexpr Framework::SingletonPathAttribute SingletonPath{"[QUILL BORNE]/AppBoot"};

    // Written by the creation sequence only, in this order; never reset.
    static inline EventComponent* Event = nullptr;
    static inline FsmComponent* Fsm = nullptr;
    static inline ProcedureComponent* Procedure = nullptr;
    static inline DataRecordComponent* DataRecord = nullptr;
    static inline TableConfigComponent* TableConfig = nullptr;
    static inline DataNodeComponent* DataNode = nullptr;
    static inline TimeComponent* Time = nullptr;
    static inline TimerComponent* Timer = nullptr;
    static inline ScenePoolComponent* Pool = nullptr;
    static inline LanguageComponent* Language = nullptr;
    static inline SceneComponent* Scene = nullptr;
    static inline AudioComponent* Audio = nullptr;
    static inline DataAnalyzeComponent* DataAnalyze = nullptr;
    static inline ShareComponent* Share = nullptr;
    static inline VibrationComponent* Vibration = nullptr;
    static inline ReviewComponent* Review = nullptr;
    static inline Framework::FrameUpdater* Updater = nullptr;
};

}  // namespace Quillborne::AppComponent
