// The layer manager of the UI root: the UI cameras with their layer nodes (from the root's
// template), and the parenting of a window under the node of its layer.
#pragma once

#include "platform/engine/Component.h"
#include "ui/windows/UICameraData.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class TemplateReferences;
}

namespace Quillborne::Framework::UI {

class UIWindowBase;

class UILayerManager : public Engine::Component {
public:
    std::vector<UICameraData> UICameraList;

    // A null or empty key: the first camera data. Throws when the list is empty or no entry
    // has the key.
    const UICameraData& GetUICameraDataByKey(std::string_view key) const;

    // Under the node of the window's layer, of the window's own camera, or of `cameraKey`.
    void SetLayer(UIWindowBase* ui);
    void SetLayer(UIWindowBase* ui, std::string_view cameraKey);

    // Template fields: "UICameraList": a list of entries with "m_key" and, as paths in the
    // template, the root, camera, canvas and the five layer nodes.
    void ApplyFields(const nlohmann::json& fields);
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

protected:
    // Logs every missing part of every camera data.
    void Awake() override;
};

}  // namespace Quillborne::Framework::UI
