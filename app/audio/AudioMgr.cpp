// The audio names from the audio constant table, and their players.
#include "app/audio/AudioMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/AudioComponent.h"
#include "app/table/AudioConstTableConfigCategory.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "platform/engine/PathCheck.h"

#include <tuple>
#include <type_traits>

namespace Quillborne::App {

using Framework::Log;
using Framework::Utility::Text;

namespace {

// These names serve only the log messages below. They are looked up by the same index as
// Properties(), so position 9 must be "s_levelComplete" in both lists. The assertion below
// compares the counts and not the order: two swapped names would still compile and the log would
// then blame the wrong property.
constexpr std::array<std::string_view, 22> kPropertyNames{
    "m_mainBgm",      "s_clearBlock",     "s_openUI",        "s_closeUI",        "s_four",         "s_five",
    "s_six",          "s_seven",          "s_eight",         "s_levelComplete",  "s_levelFailed",  "s_dianjianniu",
    "s_duihuanshibai", "s_dianjizhuanpan", "s_revolve",       "s_xiexiecanyu",    "s_guankatiaofen", "s_starjiafen",
    "s_huoqudaoju",   "s_removeprop",     "s_levelComplete2", "s_hongbao",
};
// One property per audio table key, in the same order.
static_assert(kPropertyNames.size() == EnumNames<AudioConstType>::Names.size() &&
              std::tuple_size_v<std::remove_cvref_t<decltype(AudioMgr::Properties())>> == kPropertyNames.size());

}  // namespace

// Turns a table index into the static member that holds its path, so the filling loop and the
// players can share one order. Index 0 is the music and 1 to 21 are the sounds.
const std::array<std::optional<std::string>*, 22>& AudioMgr::Properties()
{
    // Built on the first call and kept. It holds addresses of static members, so a path assigned
    // later is seen through the same pointer.
    static const std::array<std::optional<std::string>*, 22> properties{
        &m_mainBgm,       &s_clearBlock,     &s_openUI,         &s_closeUI,         &s_four,           &s_five,
        &s_six,           &s_seven,          &s_eight,          &s_levelComplete,   &s_levelFailed,    &s_dianjianniu,
        &s_duihuanshibai, &s_dianjizhuanpan, &s_revolve,        &s_xiexiecanyu,     &s_guankatiaofen,  &s_starjiafen,
        &s_huoqudaoju,    &s_removeprop,     &s_levelComplete2, &s_hongbao,
    };
    return properties;
}

void AudioMgr::ApplyAudioNames()
{
    const auto& properties = Properties();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        // The cast relies on the enum's values running from 0 without gaps, in the order of the
        // property list. A key inserted in the middle of the enum must be inserted at the same
        // place in both arrays.
        const auto key = static_cast<AudioConstType>(i);
        const std::string name = AudioConstTableConfigCategory::QueryString(key, {});
        // A value from the table becomes part of an asset path only when it names something
        // inside its folder. The empty text (no row) gives the folder itself.
        if (!name.empty() && !Engine::PathCheck::IsSafeRelative(name)) {
            Log::Error(Text::Format("AudioMgr: the audio table's value of {0} is not a safe relative path ('{1}'); {2} stays unset.",
                                    EnumName(key), Engine::PathCheck::Printable(name), kPropertyNames[i]));
            // On a second run the property may still hold the path of the earlier table. Clearing
            // it makes PlayProperty report the refusal instead of playing the old path. The loop
            // then goes on with the next key.
            properties[i]->reset();
            continue;
        }
        *properties[i] = i == 0 ? ApplyBgmFullPath(name) : ApplySoundFullPath(name);
    }
}

// "main.mp3" becomes "Assets/Res/AssetBundle/FileBundle/Bgm/main.mp3". The path check is in
// ApplyAudioNames, not here, so a direct caller's name goes in unchecked.
std::string AudioMgr::ApplyBgmFullPath(std::string_view bgmPath) { return Text::Format(BgmPathFormat, bgmPath); }

std::string AudioMgr::ApplySoundFullPath(std::string_view soundPath) { return Text::Format(SoundPathFormat, soundPath); }

// Takes the full asset path, such as ApplyBgmFullPath returns; no folder is put in front here. The
// component pointer is null until AppBoot has made its components, and a request before that is
// logged and dropped.
void AudioMgr::PlayBgm(const std::string& soundName, bool isLoop, int callBackEventId)
{
    if (AppComponent::AppBoot::Audio == nullptr) {
        Log::Error("AudioMgr: there is no audio component to play '{0}'.", soundName);
        return;
    }
    static_cast<void>(AppComponent::AppBoot::Audio->PlayBgm(soundName, isLoop, callBackEventId, 0, 0));
}

// The counterpart of PlayBgm for sounds, with the same demand for a full path and the same answer
// when the component does not exist yet.
void AudioMgr::PlaySound(const std::string& soundName, bool isLoop, int callBackEventId)
{
    if (AppComponent::AppBoot::Audio == nullptr) {
        Log::Error("AudioMgr: there is no audio component to play '{0}'.", soundName);
        return;
    }
    static_cast<void>(AppComponent::AppBoot::Audio->PlaySound(soundName, isLoop, callBackEventId, 0, 0));
}

// The common end of the numbered players. The index must lie in 0 to 21, since the array access
// does not check it. The flag alone chooses between music and sound, so it has to agree with the
// index: true belongs to index 0.
void AudioMgr::PlayProperty(bool bgm, int index, bool isLoop, int callBackEventId)
{
    const std::optional<std::string>& path = *Properties()[static_cast<std::size_t>(index)];
    // Unset is not the same as empty. A key without a table row has its folder path as value, so
    // it passes this test and is handed on to the audio component.
    if (!path) {
        Log::Error("AudioMgr: {0} is not set (ApplyAudioNames has not run, or its table value was refused); nothing plays.",
                   kPropertyNames[static_cast<std::size_t>(index)]);
        return;
    }
    if (bgm)
        PlayBgm(*path, isLoop, callBackEventId);
    else
        PlaySound(*path, isLoop, callBackEventId);
}

// The number in a player's name is one more than the index it passes: Bgm_1 plays index 0, and
// Sound_10 plays index 9, which is s_levelComplete. This is the one player that passes true for
// music.
void AudioMgr::Bgm_1(bool isLoop, int callBackEventId) { PlayProperty(true, 0, isLoop, callBackEventId); }
void AudioMgr::Sound_2(bool isLoop, int callBackEventId) { PlayProperty(false, 1, isLoop, callBackEventId); }
void AudioMgr::Sound_3(bool isLoop, int callBackEventId) { PlayProperty(false, 2, isLoop, callBackEventId); }
void AudioMgr::Sound_4(bool isLoop, int callBackEventId) { PlayProperty(false, 3, isLoop, callBackEventId); }
void AudioMgr::Sound_5(bool isLoop, int callBackEventId) { PlayProperty(false, 4, isLoop, callBackEventId); }
void AudioMgr::Sound_6(bool isLoop, int callBackEventId) { PlayProperty(false, 5, isLoop, callBackEventId); }
void AudioMgr::Sound_7(bool isLoop, int callBackEventId) { PlayProperty(false, 6, isLoop, callBackEventId); }
void AudioMgr::Sound_8(bool isLoop, int callBackEventId) { PlayProperty(false, 7, isLoop, callBackEventId); }
void AudioMgr::Sound_9(bool isLoop, int callBackEventId) { PlayProperty(false, 8, isLoop, callBackEventId); }
void AudioMgr::Sound_10(bool isLoop, int callBackEventId) { PlayProperty(false, 9, isLoop, callBackEventId); }
void AudioMgr::Sound_11(bool isLoop, int callBackEventId) { PlayProperty(false, 10, isLoop, callBackEventId); }
void AudioMgr::Sound_12(bool isLoop, int callBackEventId) { PlayProperty(false, 11, isLoop, callBackEventId); }
void AudioMgr::Sound_13(bool isLoop, int callBackEventId) { PlayProperty(false, 12, isLoop, callBackEventId); }
void AudioMgr::Sound_14(bool isLoop, int callBackEventId) { PlayProperty(false, 13, isLoop, callBackEventId); }
void AudioMgr::Sound_15(bool isLoop, int callBackEventId) { PlayProperty(false, 14, isLoop, callBackEventId); }
void AudioMgr::Sound_16(bool isLoop, int callBackEventId) { PlayProperty(false, 15, isLoop, callBackEventId); }
void AudioMgr::Sound_17(bool isLoop, int callBackEventId) { PlayProperty(false, 16, isLoop, callBackEventId); }
void AudioMgr::Sound_18(bool isLoop, int callBackEventId) { PlayProperty(false, 17, isLoop, callBackEventId); }
void AudioMgr::Sound_19(bool isLoop, int callBackEventId) { PlayProperty(false, 18, isLoop, callBackEventId); }
void AudioMgr::Sound_20(bool isLoop, int callBackEventId) { PlayProperty(false, 19, isLoop, callBackEventId); }
void AudioMgr::Sound_21(bool isLoop, int callBackEventId) { PlayProperty(false, 20, isLoop, callBackEventId); }
// Index 21, s_hongbao, is the last entry. A further sound needs a new key, property, name and
// array size as well as a player.
void AudioMgr::Sound_22(bool isLoop, int callBackEventId) { PlayProperty(false, 21, isLoop, callBackEventId); }

}  // namespace Quillborne::App
