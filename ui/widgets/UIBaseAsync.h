// What the widget's asynchronous work shares with its completions. The widget owns it and
// the completions hold it weakly with the generation they began in: a completion that finds
// the widget gone, or a newer generation (ClearCachedAsset, Dispose), drops its result.
#pragma once

#include "ui/widgets/UIBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::UI {

struct UIBase::AsyncState {
    explicit AsyncState(UIBase& widget) : owner(&widget) {}

    UIBase* owner;  // null once the widget is destroyed
    std::uint64_t assetGeneration = 1;
    std::uint64_t spriteGeneration = 1;
    // The callers of CacheOneAsset that wait for a load still running, per full name.
    std::unordered_map<std::string, std::vector<LoadDoneCallBack>> waiting;
    // Sprite loads still running, and per path the one kept while the widget shows its sprite.
    std::vector<std::shared_ptr<Assets::AssetRequest>> pendingSprites;
    std::unordered_map<std::string, std::shared_ptr<Assets::AssetRequest>> keptSprites;
};

}  // namespace Quillborne::Framework::UI
