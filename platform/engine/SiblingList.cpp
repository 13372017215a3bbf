// Sibling order with holes left by removal and closed on demand.
#include "platform/engine/SiblingList.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Engine {

// Each object stores its own slot in the vector, so removal finds it without a search. Taking an
// object leaves a null entry, and queries by position first close such holes and renumber the
// slots. The destructor is defined here because destroying the owned objects needs their complete
// type.
SiblingList::~SiblingList() = default;

void SiblingList::Add(std::unique_ptr<SceneObject> object)
{
    object->m_siblingSlot = static_cast<std::uint32_t>(m_items.size());
    m_items.push_back(std::move(object));
}

std::unique_ptr<SceneObject> SiblingList::Take(SceneObject& object)
{
    std::unique_ptr<SceneObject> taken = std::move(m_items[object.m_siblingSlot]);
    if (object.m_siblingSlot + 1 == m_items.size()) {
        m_items.pop_back();
        // Removing the last object may expose older holes: taking B from [A, hole, B] leaves [A]
        // and no holes.
        while (!m_items.empty() && !m_items.back()) {
            m_items.pop_back();
            --m_holes;
        }
    } else {
        ++m_holes;
    }
    return taken;
}

void SiblingList::Clear()
{
    m_items.clear();
    m_holes = 0;
}

SceneObject* SiblingList::At(int index) const
{
    // Count() already excludes holes, so the range check works before compaction.
    if (index < 0 || index >= Count()) return nullptr;
    Compact();
    return m_items[static_cast<std::size_t>(index)].get();
}

int SiblingList::IndexOf(const SceneObject& object) const
{
    Compact();
    return static_cast<int>(object.m_siblingSlot);
}

bool SiblingList::Move(SceneObject& object, int index)
{
    Compact();
    // Slots equal positions only after compaction, which would also invalidate earlier iterators.
    const auto from = m_items.begin() + object.m_siblingSlot;
    const auto to = m_items.begin() + std::clamp(index, 0, Count() - 1);
    if (from == to) return false;
    // Moving A to index 2 in [A, B, C, D] gives [B, C, A, D]; only slots 0 to 2 need renumbering.
    if (from < to) std::rotate(from, from + 1, to + 1);
    else std::rotate(to, from, from + 1);
    const auto [low, high] = std::minmax(from, to);
    Renumber(static_cast<std::size_t>(low - m_items.begin()), static_cast<std::size_t>(high - m_items.begin()) + 1);
    return true;
}

void SiblingList::Compact() const
{
    if (m_holes == 0) return;
    std::erase(m_items, nullptr);
    m_holes = 0;
    Renumber(0, m_items.size());
}

void SiblingList::Renumber(std::size_t from, std::size_t to) const
{
    for (std::size_t i = from; i < to; ++i) m_items[i]->m_siblingSlot = static_cast<std::uint32_t>(i);
}

}  // namespace Engine
