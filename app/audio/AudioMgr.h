// The asset paths of the game's main music and its 21 sounds, named by the audio constant
// table, and one player per path through the audio component. Every member is static.
#pragma once

#include "kernel/singleton/Singleton.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::App {

class AudioMgr final : public Framework::Singleton<AudioMgr> {
public:
    static constexpr std::string_view BgmPathFormat = "Assets/Res/AssetBundle/FileBundle/Bgm/{0}";
    static constexpr std::string_view SoundPathFormat = "Assets/Res/AssetBundle/FolderBundle/Sound/{0}";

    // Unset until ApplyAudioNames; then the full asset path of the row named in the comment.
    // A table value that fails the path check leaves its property unset.
    static inline std::optional<std::string> m_mainBgm;  // Bgm_1
    static inline std::optional<std::string> s_clearBlock;  // Snd_2
    static inline std::optional<std::string> s_openUI;  // Snd_3
    static inline std::optional<std::string> s_closeUI;  // Snd_4
    static inline std::optional<std::string> s_four;  // Snd_5
    static inline std::optional<std::string> s_five;  // Snd_6
    static inline std::optional<std::string> s_six;  // Snd_7
    static inline std::optional<std::string> s_seven;  // Snd_8
    static inline std::optional<std::string> s_eight;  // Snd_9
    static inline std::optional<std::string> s_levelComplete;  // Snd_10
    static inline std::optional<std::string> s_levelFailed;  // Snd_11
    static inline std::optional<std::string> s_dianjianniu;  // Snd_12
    static inline std::optional<std::string> s_duihuanshibai;  // Snd_13
    static inline std::optional<std::string> s_dianjizhuanpan;  // Snd_14
    static inline std::optional<std::string> s_revolve;  // Snd_15
    static inline std::optional<std::string> s_xiexiecanyu;  // Snd_16
    static inline std::optional<std::string> s_guankatiaofen;  // Snd_17
    static inline std::optional<std::string> s_starjiafen;  // Snd_18
    static inline std::optional<std::string> s_huoqudaoju;  // Snd_19
    static inline std::optional<std::string> s_removeprop;  // Snd_20
    static inline std::optional<std::string> s_levelComplete2;  // Snd_21
    static inline std::optional<std::string> s_hongbao;  // Snd_22

    // Fills all 22 properties from the audio constant table, in table order. A key without a
    // row gives its format filled with the empty text (the folder path ending in "/"); a value
    // that is not a safe relative path (empty parts aside: no "..", no root or drive, no NUL)
    // is logged and its property left unset. Calling it again refills all 22.
    static void ApplyAudioNames();

    // The music and the sound format filled with the name, as it is.
    static std::string ApplyBgmFullPath(std::string_view bgmPath);
    static std::string ApplySoundFullPath(std::string_view soundPath);

    // Plays through AppBoot::Audio, with no fades; the audio id is dropped.
    static void PlayBgm(const std::string& soundName, bool isLoop = false, int callBackEventId = -1);
    static void PlaySound(const std::string& soundName, bool isLoop = false, int callBackEventId = -1);

    // The players of the properties. An unset property (before ApplyAudioNames, or a refused
    // table value) is logged and plays nothing.
    static void Bgm_1(bool isLoop = true, int callBackEventId = -1);
    static void Sound_2(bool isLoop = false, int callBackEventId = -1);
    static void Sound_3(bool isLoop = false, int callBackEventId = -1);
    static void Sound_4(bool isLoop = false, int callBackEventId = -1);
    static void Sound_5(bool isLoop = false, int callBackEventId = -1);
    static void Sound_6(bool isLoop = false, int callBackEventId = -1);
    static void Sound_7(bool isLoop = false, int callBackEventId = -1);
    static void Sound_8(bool isLoop = false, int callBackEventId = -1);
    static void Sound_9(bool isLoop = false, int callBackEventId = -1);
    static void Sound_10(bool isLoop = false, int callBackEventId = -1);
    static void Sound_11(bool isLoop = false, int callBackEventId = -1);
    static void Sound_12(bool isLoop = false, int callBackEventId = -1);
    static void Sound_13(bool isLoop = false, int callBackEventId = -1);
    static void Sound_14(bool isLoop = false, int callBackEventId = -1);
    static void Sound_15(bool isLoop = false, int callBackEventId = -1);
    static void Sound_16(bool isLoop = false, int callBackEventId = -1);
    static void Sound_17(bool isLoop = false, int callBackEventId = -1);
    static void Sound_18(bool isLoop = false, int callBackEventId = -1);
    static void Sound_19(bool isLoop = false, int callBackEventId = -1);
    static void Sound_20(bool isLoop = false, int callBackEventId = -1);
    static void Sound_21(bool isLoop = false, int callBackEventId = -1);
    static void Sound_22(bool isLoop = false, int callBackEventId = -1);

    // Hooks for switching all music and sounds on, off and back; they do nothing.
    static void TurnOnAllMnS() {}
    static void TurnOffAllMnS() {}
    static void TurnBackLastMnSState() {}

    // The property of each key, in AudioConstType order.
    static const std::array<std::optional<std::string>*, 22>& Properties();

private:
    static void PlayProperty(bool bgm, int index, bool isLoop, int callBackEventId);

    friend class Framework::Singleton<AudioMgr>;
    AudioMgr() = default;
};

}  // namespace Quillborne::App
