#include "kernel/fsm/FsmManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"

#include <exception>

namespace Quillborne::Framework::Fsm {

namespace {

void CheckOwnerType(const std::type_info* ownerType)
{
    if (ownerType == nullptr) throw QuillborneFrameworkException("Owner type is invalid.");
}

}  // namespace

FsmManager::~FsmManager()
{
    if (m_Fsms.empty()) return;
    try {
        Shutdown();
    } catch (...) {
        Detail::LogFailure("FSM manager shutdown", std::current_exception());
    }
}

void FsmManager::Update(float elapseSeconds, float realElapseSeconds)
{
    const std::uint64_t walk = ++m_Walks;
    // Indexed, not iterated: a hook may add slots, which moves the vector, or shut the manager
    // down, which empties it.
    const std::size_t count = m_Slots.size();
    for (std::size_t i = 0; i < count && i < m_Slots.size(); ++i) {
        FetchAhead(i);
        const Slot& slot = m_Slots[i];
        if (slot.fsm != nullptr && slot.born < walk) slot.fsm->Update(elapseSeconds, realElapseSeconds);
    }
}

// Machines and their states lie all over the heap: with many of them each update would wait for
// memory twice. The walk asks for a machine a few slots early and for its running state when it
// is closer, so both are in the cache by the time the machine's turn comes. Asking for memory
// never faults, so a slot freed meanwhile does no harm.
void FsmManager::FetchAhead(std::size_t i) const
{
    constexpr std::size_t kMachineAhead = 16, kStateAhead = 8;
    if (i + kMachineAhead < m_Slots.size()) {
        if (const auto* machine = reinterpret_cast<const char*>(m_Slots[i + kMachineAhead].fsm)) {
            // The first lines hold the base's fields and the running state's pointer and time.
            __builtin_prefetch(machine);
            __builtin_prefetch(machine + 64);
            __builtin_prefetch(machine + 128);
        }
    }
    if (i + kStateAhead < m_Slots.size()) {
        if (const FsmBase* machine = m_Slots[i + kStateAhead].fsm; machine != nullptr && machine->m_RunningState != nullptr)
            __builtin_prefetch(machine->m_RunningState);
    }
}

void FsmManager::Shutdown()
{
    std::exception_ptr first;
    // Hooks may destroy or create machines meanwhile: go on until the table is empty.
    while (!m_Fsms.empty()) {
        for (std::size_t i = 0; i < m_Slots.size(); ++i) {
            FsmBase* fsm = m_Slots[i].fsm;
            if (fsm == nullptr) continue;
            auto it = m_Fsms.find(TypeNamePair(&fsm->OwnerType(), fsm->Name()));
            if (it != m_Fsms.end()) Detach(it);
            else m_Slots[i].fsm = nullptr;
            Detail::RunGuarded(first, "FSM manager shutdown", [fsm] { fsm->Shutdown(); });
        }
    }
    m_Slots.clear();
    m_FreeSlots.clear();
    if (first) std::rethrow_exception(first);
}

bool FsmManager::HasFsm(const std::type_info* ownerType, std::string_view name) const
{
    CheckOwnerType(ownerType);
    return m_Fsms.contains(TypeNamePair(ownerType, name));
}

FsmBaseHandle FsmManager::GetFsm(const std::type_info* ownerType, std::string_view name) const
{
    CheckOwnerType(ownerType);
    auto it = m_Fsms.find(TypeNamePair(ownerType, name));
    return it == m_Fsms.end() ? FsmBaseHandle() : m_Slots[it->second].fsm->Handle();
}

std::vector<FsmBaseHandle> FsmManager::GetAllFsms() const
{
    std::vector<FsmBaseHandle> results;
    GetAllFsms(results);
    return results;
}

void FsmManager::GetAllFsms(std::vector<FsmBaseHandle>& results) const
{
    results.clear();
    results.reserve(m_Fsms.size());
    for (const Slot& slot : m_Slots)
        if (slot.fsm != nullptr) results.push_back(slot.fsm->Handle());
}

bool FsmManager::DestroyFsm(const std::type_info* ownerType, std::string_view name)
{
    CheckOwnerType(ownerType);
    auto it = m_Fsms.find(TypeNamePair(ownerType, name));
    if (it == m_Fsms.end()) return false;
    Detach(it)->Shutdown();
    return true;
}

bool FsmManager::DestroyFsm(const FsmBaseHandle& fsm)
{
    if (fsm.IsEmpty()) throw QuillborneFrameworkException("FSM is invalid.");
    FsmBase* machine = fsm.Get();
    if (machine == nullptr) return false;
    auto it = m_Fsms.find(TypeNamePair(&machine->OwnerType(), machine->Name()));
    // Only the very machine: another one under the same key (a machine of another manager) stays.
    if (it == m_Fsms.end() || m_Slots[it->second].fsm != machine) return false;
    Detach(it)->Shutdown();
    return true;
}

void FsmManager::AddFsm(const TypeNamePair& key, const std::function<FsmBase*()>& create)
{
    if (m_Fsms.contains(key))
        throw QuillborneFrameworkException(Utility::Text::Format("Already exist FSM '{0}'.", key.ToString()));
    FsmBase* fsm = create();
    if (m_Fsms.contains(key)) {
        // An OnInit hook took the key meanwhile: keep the machine that got there first.
        const std::string text = key.ToString();
        std::exception_ptr error;
        Detail::RunGuarded(error, text, [fsm] { fsm->Shutdown(); });
        if (error) Detail::LogFailure(Utility::Text::Format("FSM '{0}' shutdown", text), error);
        throw QuillborneFrameworkException(Utility::Text::Format("Already exist FSM '{0}'.", text));
    }
    std::uint32_t index;
    if (!m_FreeSlots.empty()) {
        index = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    m_Slots[index] = Slot{fsm, m_Walks};
    m_Fsms.emplace(key, index);
}

FsmBase* FsmManager::Detach(Table::iterator it)
{
    const std::uint32_t index = it->second;
    m_Fsms.erase(it);
    FsmBase* fsm = m_Slots[index].fsm;
    m_Slots[index].fsm = nullptr;
    m_FreeSlots.push_back(index);
    return fsm;
}

}  // namespace Quillborne::Framework::Fsm
