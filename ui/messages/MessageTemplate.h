// What the message box and the toasts share: their template, loaded at once from the asset
// bundles, and one root object under the UI pool group that parents every instance.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"

#include <string>

namespace Quillborne::Framework::UI {

class MessageTemplate {
public:
    // A new instance of the UI template `templateName` under the pool root (made as
    // `rootName` under "UIGroup" when `poolRoot` is gone), its template request tied to the
    // instance. Null, logged under `owner`, when the template or the pool group is missing;
    // a failed load keeps no reference.
    static Engine::SceneObject* Instantiate(const std::string& owner, const std::string& templateName,
                                            const std::string& rootName,
                                            Engine::ObjectHandle<Engine::SceneObject>& poolRoot);
};

}  // namespace Quillborne::Framework::UI
