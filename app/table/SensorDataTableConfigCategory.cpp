// The sensor data maps by originName.
#include "app/table/SensorDataTableConfigCategory.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"

namespace Quillborne::App {

void SensorDataTableConfigCategory::EndInit()
{
    // The maps are built in locals and moved into the members after the loop, so a throw on a
    // duplicate leaves the members untouched.
    std::unordered_map<std::string, int> contentIds, moduleIds;
    std::unordered_map<std::string, std::optional<std::string>> nameIds;
    for (const auto& row : Rows()) {
        if (!row->originName) {
            Framework::Log::Error("SensorDataTableConfig: the row of id {0} has no originName; only its id finds it.", row->Id());
            continue;
        }
        const std::string& name = *row->originName;
        // This one emplace tests for duplicates on behalf of all three maps, as they receive the
        // same keys.
        if (!contentIds.emplace(name, row->content_id).second)
            throw Framework::QuillborneFrameworkException("the originName '" + name + "' is already present");
        moduleIds.emplace(name, row->module);
        // A row without an event_name still gets an entry, holding nullopt, so the key sets stay
        // equal.
        nameIds.emplace(name, row->event_name);
    }
    GetContentID = std::move(contentIds);
    GetModuleID = std::move(moduleIds);
    GetNameID = std::move(nameIds);
}

}  // namespace Quillborne::App
