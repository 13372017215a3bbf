// The player's start-up procedures (started once the boot object's asset system is ready): a
// short start step that leaves a value in the machine's named data; a step that puts the services and assets to work
// on the sample content (a bundle asset loaded and released, the tables pre-read, a text in
// two languages, a setting kept across restarts); then the UI step (ProcedureUIDemo.h), the list
// step (ProcedureListDemo.h), the audio
// step (ProcedureAudioDemo.h) and the running step until the player quits.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "kernel/procedure/ProcedureBase.h"

#include <memory>

namespace Quillborne::Player {

class ProcedureStartup final : public Framework::Procedure::ProcedureBase {
public:
    static constexpr float kSeconds = 0.5f;  // game time spent here at least

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;
};

class ProcedureSampleContent final : public Framework::Procedure::ProcedureBase {
public:
    // A text asset of a shipped bundle that depends on none.
    static constexpr const char* kBundleAsset = "Assets/Res/AssetBundle/FileBundle/Text/Welcome.txt";
    static constexpr const char* kSetting = "PlayerStarts";

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;

private:
    static void PreReadTables();
    static void ReadLanguageTexts();
    static void KeepSetting();

    std::shared_ptr<Framework::Assets::AssetRequest> m_request;
    bool m_released = false;
};

class ProcedureRunning final : public Framework::Procedure::ProcedureBase {
protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnLeave(Framework::Procedure::ProcedureOwner* owner, bool isShutdown) override;
};

}  // namespace Quillborne::Player
