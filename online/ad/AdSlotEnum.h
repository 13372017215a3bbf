// The four ad placement slots; a slot's number is the Id of its row in the ad placement table.
#pragma once

#include <cstdint>

namespace Quillborne::AppComponent {

enum class AdSlotEnum : std::int32_t { AppId = 0, OneReward = 1, OneNative = 2, OneInterstitial = 3 };

}  // namespace Quillborne::AppComponent
