// The component registry's table.
#include "platform/engine/assets/ComponentRegistry.h"

#include "platform/engine/Debug.h"
#include "platform/engine/ui/UIComponents.h"

#include <map>
#include <mutex>

namespace Engine {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, ComponentRegistry::Entry, std::less<>> byName;  // node-based: entries never move
};

Table& Registry()
{
    static Table table;
    return table;
}

}  // namespace

bool ComponentRegistry::Add(Entry entry)
{
    if (entry.fullName.empty()) {
        Debug::LogError("A component class cannot be registered without a name.");
        return false;
    }
    Table& table = Registry();
    std::lock_guard lock(table.mutex);
    auto found = table.byName.find(entry.fullName);
    if (found != table.byName.end()) {
        if (found->second.type == entry.type) return true;
        Debug::LogError("The component name \"" + entry.fullName + "\" already names another class.");
        return false;
    }
    std::string key = entry.fullName;
    table.byName.emplace(std::move(key), std::move(entry));
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view fullName)
{
    // The engine's own components are there before the first template is built. Outside the
    // table's lock: registering takes it.
    static std::once_flag builtIn;
    std::call_once(builtIn, RegisterUIComponents);
    Table& table = Registry();
    std::lock_guard lock(table.mutex);
    auto found = table.byName.find(fullName);
    return found == table.byName.end() ? nullptr : &found->second;
}

}  // namespace Engine
