// The player's audio step: the audio module started beside the boot object with the clip
// loader of the asset system, a music track that loops with a fade-in and a sound effect from
// the shipped sound bundle, the players' states printed as they play, then the music stopped.
#pragma once

#include "kernel/procedure/ProcedureBase.h"

namespace Quillborne::Player {

class ProcedureAudioDemo final : public Framework::Procedure::ProcedureBase {
public:
    static constexpr const char* kClip = "Assets/Res/AssetBundle/Sound/Click.wav";
    static constexpr float kFadeIn = 1.0f / 32;
    // Game time after the clip arrives of the Stop of the music and of the last look; and the
    // longest wait for the clip.
    static constexpr float kStopAfter = 0.25f;
    static constexpr float kLeaveAfter = 0.375f;
    static constexpr float kLimitSeconds = 2;

protected:
    void OnEnter(Framework::Procedure::ProcedureOwner* owner) override;
    void OnUpdate(Framework::Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds) override;

private:
    static void ReportStates(const char* when);

    int m_music = 0;
    int m_effect = 0;
    int m_stage = 0;
    float m_startedAt = 0;
};

}  // namespace Quillborne::Player
