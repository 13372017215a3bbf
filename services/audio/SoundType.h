// The two kinds of play: music and ordinary sounds share one volume, effects have their own.
#pragma once

namespace Quillborne::Framework::Audio {

enum class SoundType { MusicSound = 0, EffectSound = 1 };

}  // namespace Quillborne::Framework::Audio
