// A child component whose life follows its widget: initialised when the widget registers it,
// disposed with the widget.
#pragma once

#include <string>

namespace Quillborne::Framework::UI {

class UILifeCycleInterface {
public:
    virtual ~UILifeCycleInterface() = default;
    virtual void Init(const std::string& UIEventKey, int id) = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quillborne::Framework::UI
