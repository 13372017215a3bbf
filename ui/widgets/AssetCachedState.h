// The load state of one asset a widget caches.
#pragma once

namespace Quillborne::Framework::UI {

enum class AssetCachedState { NotLoad = 0, Loading = 1, LoadSuccess = 2, LoadFail = 3 };

}  // namespace Quillborne::Framework::UI
