// The timer item: registration under never-reused ids, one firing at a time, pooling.
#include "services/timers/TimerManager.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/log/Log.h"
#include "kernel/pool/ObjectPool.h"
#include "kernel/utility/Text.h"

#include <climits>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>

namespace Quillborne::Framework::Timer {

namespace {

using TimeItem = TimerManager::TimeItem;
using TimeItemPool = ObjectPool::ObjectPool<TimeItem>;

// Every registered timer by id, for the whole process.
std::unordered_map<TimerId, std::unique_ptr<TimeItem>>& s_TimeItemMap()
{
    static std::unordered_map<TimerId, std::unique_ptr<TimeItem>> items;
    return items;
}

// The last id handed out. 64 bits do not wrap in the life of any process.
TimerId s_NextID = 0;

}  // namespace

const TimeItem* TimeItem::GetTimeItemByID(TimerId id) { return Find(id); }

TimeItem* TimeItem::Find(TimerId id)
{
    auto& items = s_TimeItemMap();
    auto found = items.find(id);
    return found == items.end() ? nullptr : found->second.get();
}

TimeItem* TimeItem::Spawn(TimerCallback callback, float delayTime, int repeatCount)
{
    std::unique_ptr<TimeItem> item = TimeItemPool::Instance().Spawn();
    if (item == nullptr) {
        Log::Error("The timer pool may create no more timers.");
        return nullptr;
    }
    TimeItem* unit = item.get();
    unit->Set(std::move(callback), delayTime, repeatCount);
    RegisterActiveTimeItem(std::move(item));
    return unit;
}

void TimeItem::RegisterActiveTimeItem(std::unique_ptr<TimeItem> unit)
{
    unit->m_Id = ++s_NextID;
    const TimerId id = unit->m_Id;
    s_TimeItemMap().emplace(id, std::move(unit));
}

std::unique_ptr<TimeItem> TimeItem::UnRegisterActiveTimeItem(const TimeItem& unit)
{
    auto& items = s_TimeItemMap();
    auto found = items.find(unit.m_Id);
    if (found == items.end() || found->second.get() != &unit) return nullptr;
    std::unique_ptr<TimeItem> owned = std::move(found->second);
    items.erase(found);
    return owned;
}

void TimeItem::Set(TimerCallback callback, float delayTime, int repeatCount)
{
    m_Callback = std::move(callback);
    m_DelayTime = delayTime;
    m_RepeatCount = repeatCount;
    m_CallbackTick = 0;
}

void TimeItem::Cancel()
{
    if (!m_IsEnable) return;
    m_Callback = nullptr;
    m_IsEnable = false;
}

void TimeItem::OnTimeTick()
{
    if (m_Callback) {
        // Saturates: an endless timer firing every frame would need years to get here.
        if (m_CallbackTick < INT_MAX) ++m_CallbackTick;
        // The callback runs from a local: cancelling its own timer drops m_Callback, which must
        // not destroy the function object while it is running.
        TimerCallback running = std::exchange(m_Callback, nullptr);
        try {
            running(m_CallbackTick);
        } catch (...) {
            const std::string why = ExceptionText(std::current_exception());
            Log::Error(Utility::Text::Format("Timer {0} callback failed: {1}", m_Id, why));
        }
        if (m_IsEnable) m_Callback = std::move(running);
    }
    if (m_RepeatCount > 0) --m_RepeatCount;
}

void TimeItem::Recycle2Cache()
{
    std::unique_ptr<TimeItem> owned = UnRegisterActiveTimeItem(*this);
    // An item that is not registered has no owner here to hand over; nothing to give back.
    if (owned == nullptr) return;
    TimeItemPool::Instance().Recycle(std::move(owned));
}

void TimeItem::OnCacheReset()
{
    m_Callback = nullptr;
    m_CallbackTick = 0;
    m_IsEnable = true;
    heapIndex(0);
    // The id left the table when the item was handed to the pool.
    m_Id = -1;
}

}  // namespace Quillborne::Framework::Timer
