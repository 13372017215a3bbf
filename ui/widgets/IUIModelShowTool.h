// What the widget base needs of the model preview tool: make a preview and dispose of one.
// The tool installs itself as the current one; without a tool no preview is made.
#pragma once

#include "ui/widgets/UIModelShowData.h"

#include <memory>
#include <string>

namespace Quillborne::Framework::UI {

class IUIModelShowTool {
public:
    virtual ~IUIModelShowTool() = default;

    // Null when no model could be spawned.
    virtual std::shared_ptr<UIModelShowData> CreateModelData(const std::string& templateName,
                                                             const std::string& layerName,
                                                             const UIModelShowOptions& options) = 0;
    virtual void DisposeModelShow(const std::shared_ptr<UIModelShowData>& data) = 0;

    // Null when none is installed. Not owned.
    static IUIModelShowTool* Current() { return s_current; }
    static void SetCurrent(IUIModelShowTool* tool) { s_current = tool; }

private:
    static inline IUIModelShowTool* s_current = nullptr;
};

}  // namespace Quillborne::Framework::UI
