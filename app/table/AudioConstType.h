// The keys of the audio constant table, as the enum that indexes its array: the main music
// Bgm_1 and the sounds Snd_2 to Snd_22 (Snd_n has the value n - 1).
#pragma once

#include "app/table/EnumNames.h"

#include <array>
#include <string_view>

namespace Quillborne::App {

enum class AudioConstType : int {
    Bgm_1 = 0,
    Snd_2 = 1,
    Snd_3 = 2,
    Snd_4 = 3,
    Snd_5 = 4,
    Snd_6 = 5,
    Snd_7 = 6,
    Snd_8 = 7,
    Snd_9 = 8,
    Snd_10 = 9,
    Snd_11 = 10,
    Snd_12 = 11,
    Snd_13 = 12,
    Snd_14 = 13,
    Snd_15 = 14,
    Snd_16 = 15,
    Snd_17 = 16,
    Snd_18 = 17,
    Snd_19 = 18,
    Snd_20 = 19,
    Snd_21 = 20,
    Snd_22 = 21,
};

template <>
struct EnumNames<AudioConstType> {
    static constexpr std::string_view TypeName = "Quillborne.App.AudioConstType";
    static constexpr std::array<std::string_view, 22> Names{"Bgm_1", "Snd_2", "Snd_3", "Snd_4", "Snd_5", "Snd_6", "Snd_7", "Snd_8", "Snd_9", "Snd_10", "Snd_11", "Snd_12", "Snd_13", "Snd_14", "Snd_15", "Snd_16", "Snd_17", "Snd_18", "Snd_19", "Snd_20", "Snd_21", "Snd_22"};
};

}  // namespace Quillborne::App
