// A component list that holds its first entry in place.
#include "platform/engine/ComponentList.h"

#include "platform/engine/Component.h"

#include <algorithm>

namespace Engine {

ComponentList::~ComponentList() { Clear(); }

void ComponentList::Add(std::unique_ptr<Component> component)
{
    if (!m_first) m_first = std::move(component);
    else m_rest.push_back(std::move(component));
}

// Ownership passes to the caller, so dropping the result destroys the component.
std::unique_ptr<Component> ComponentList::Take(const Component& component)
{
    if (m_first.get() == &component) {
        std::unique_ptr<Component> taken = std::move(m_first);
        // Empty and Size look at m_first to tell whether there is anything, so it must be refilled
        // while others remain: taking A from A, B, C leaves B in place and C in the vector.
        if (!m_rest.empty()) {
            m_first = std::move(m_rest.front());
            m_rest.erase(m_rest.begin());
        }
        return taken;
    }
    auto at = std::find_if(m_rest.begin(), m_rest.end(), [&](const auto& owned) { return owned.get() == &component; });
    if (at == m_rest.end()) return nullptr;
    std::unique_ptr<Component> taken = std::move(*at);
    m_rest.erase(at);
    return taken;
}

// Component destructors reach the world through their object, so that link must still work here.
void ComponentList::Clear()
{
    m_first.reset();
    m_rest.clear();
}

}  // namespace Engine
