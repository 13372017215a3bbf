#include "kernel/fsm/FsmManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <typeindex>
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
    if (m_Count == 0) return;
    try {
        Shutdown();
    } catch (...) {
        Detail::LogFailure("FSM manager shutdown", std::current_exception());
    }
}

void FsmManager::Update(float elapseSeconds, float realElapseSeconds)
{
    if (++m_Walks == 0) {
        // Once in 2^32 frames: no record may look born during the walk that begins.
        for (std::size_t i = 0; i < m_Places; ++i) Record(i).born = 0;
        m_Walks = 1;
    }
    const std::uint32_t walk = m_Walks;
    const std::uint64_t epoch = m_Epoch;
    // The walk reads records only, one after another; the states they name lie anywhere on the
    // heap, so each is asked for a few places early and has arrived by the time its turn comes.
    // Asking for memory never faults, so a place freed meanwhile does no harm.
    constexpr std::size_t kAhead = 64;
    // Machines put in during the walk, and places they add, wait for the next frame. Blocks
    // never move, so a hook may add machines; only a Shutdown frees them, which ends the walk.
    const std::size_t count = m_Places;
    for (std::size_t first = 0, b = 0; first < count; first += kBlockSize, ++b) {
        FsmRunRecord* const records = m_Blocks[b].get();
        FsmRunRecord* const next = first + kBlockSize < count ? m_Blocks[b + 1].get() : nullptr;
        const std::size_t n = std::min(kBlockSize, count - first);
        for (std::size_t j = 0; j < n; ++j) {
            if (j + kAhead < kBlockSize) __builtin_prefetch(records[j + kAhead].state);
            else if (next != nullptr) __builtin_prefetch(next[j + kAhead - kBlockSize].state);
            FsmRunRecord& run = records[j];
            // Born during this walk or during one a hook of it ran (a later walk): not yet.
            if (run.state == nullptr || static_cast<std::int32_t>(run.born - walk) >= 0) continue;
            {
                Step step(*this, run.fsm);
                run.step(run, elapseSeconds, realElapseSeconds);
            }
            if (m_Epoch != epoch) return;
        }
    }
}

void FsmManager::ReleaseKept(const Step* step)
{
    // Taken out first: freeing a state runs its destructor, which may tear more machines down.
    std::vector<std::shared_ptr<void>> done;
    std::erase_if(m_Kept, [&](auto& kept) {
        if (kept.first != step) return false;
        done.push_back(std::move(kept.second));
        return true;
    });
}

FsmManager::Step* FsmManager::OutermostStepOf(const FsmBase* fsm) const
{
    Step* found = nullptr;
    for (Step* step = m_Step; step != nullptr; step = step->outer)
        if (step->fsm == fsm) found = step;
    return found;
}

void FsmManager::Shutdown()
{
    std::exception_ptr first;
    // Hooks may destroy or create machines meanwhile: go on until the table is empty.
    while (m_Count > 0) {
        for (std::size_t i = 0; i < m_Places; ++i) {
            FsmBase* fsm = Record(i).fsm;
            if (fsm == nullptr) continue;
            Detach(SlotOfPlace(static_cast<std::uint32_t>(i)));
            Detail::RunGuarded(first, "FSM manager shutdown", [fsm] { fsm->Shutdown(); });
        }
    }
    m_Blocks.clear();
    m_Places = 0;
    ++m_Epoch;
    m_FreePlaces.clear();
    if (first) std::rethrow_exception(first);
}

bool FsmManager::HasFsm(const std::type_info* ownerType, std::string_view name) const
{
    CheckOwnerType(ownerType);
    return FindSlot(*ownerType, name) != kNone;
}

FsmBaseHandle FsmManager::GetFsm(const std::type_info* ownerType, std::string_view name) const
{
    CheckOwnerType(ownerType);
    const std::size_t slot = FindSlot(*ownerType, name);
    return slot == kNone ? FsmBaseHandle() : Record(m_Index[slot].place - 1).fsm->Handle();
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
    results.reserve(m_Count);
    for (std::size_t i = 0; i < m_Places; ++i)
        if (const FsmBase* fsm = Record(i).fsm) results.push_back(fsm->Handle());
}

bool FsmManager::DestroyFsm(const std::type_info* ownerType, std::string_view name)
{
    CheckOwnerType(ownerType);
    const std::size_t slot = FindSlot(*ownerType, name);
    if (slot == kNone) return false;
    Detach(slot)->Shutdown();
    return true;
}

bool FsmManager::DestroyFsm(const FsmBaseHandle& fsm)
{
    if (fsm.IsEmpty()) throw QuillborneFrameworkException("FSM is invalid.");
    FsmBase* machine = fsm.Get();
    if (machine == nullptr) return false;
    const std::size_t slot = FindSlot(machine->OwnerType(), machine->Name());
    // Only the very machine: another one under the same key (a machine of another manager) stays.
    if (slot == kNone || Record(m_Index[slot].place - 1).fsm != machine) return false;
    Detach(slot)->Shutdown();
    return true;
}

void FsmManager::AddFsm(const TypeNamePair& key, const std::function<FsmBase*()>& create)
{
    if (FindSlot(key.Type(), key.Name()) != kNone)
        throw QuillborneFrameworkException(Utility::Text::Format("Already exist FSM '{0}'.", key.ToString()));
    FsmBase* fsm = create();
    if (FindSlot(key.Type(), key.Name()) != kNone) {
        // An OnInit hook took the key meanwhile: keep the machine that got there first.
        const std::string text = key.ToString();
        std::exception_ptr error;
        Detail::RunGuarded(error, text, [fsm] { fsm->Shutdown(); });
        if (error) Detail::LogFailure(Utility::Text::Format("FSM '{0}' shutdown", text), error);
        throw QuillborneFrameworkException(Utility::Text::Format("Already exist FSM '{0}'.", text));
    }
    std::uint32_t place;
    if (!m_FreePlaces.empty()) {
        place = m_FreePlaces.back();
    } else {
        if (m_Places == m_Blocks.size() * kBlockSize) m_Blocks.push_back(std::make_unique<FsmRunRecord[]>(kBlockSize));
        place = static_cast<std::uint32_t>(m_Places);
    }
    if (m_PlaceHash.size() <= place) m_PlaceHash.resize(place + 1);
    Insert(KeyHash(key.Type(), key.Name()), place);
    if (!m_FreePlaces.empty()) m_FreePlaces.pop_back();
    else ++m_Places;
    // The record moves into the table (an OnInit hook may have started the machine already).
    FsmRunRecord& run = Record(place);
    run = fsm->Run();
    run.born = m_Walks;
    fsm->m_Run = &run;
    fsm->m_Manager = this;
}

FsmBase* FsmManager::Detach(std::size_t slot)
{
    const std::uint32_t place = m_Index[slot].place - 1;
    Erase(slot);
    FsmRunRecord& run = Record(place);
    FsmBase* fsm = run.fsm;
    // Back into the machine, which keeps its manager until it is torn down.
    fsm->m_OwnRun = run;
    fsm->m_Run = &fsm->m_OwnRun;
    run = FsmRunRecord{};
    m_FreePlaces.push_back(place);
    return fsm;
}

// ---- Key lookup ----

std::uint64_t FsmManager::KeyHash(const std::type_info& type, std::string_view name)
{
    std::uint64_t hash = std::hash<std::string_view>{}(name) ^ (std::type_index(type).hash_code() * 0x9e3779b97f4a7c15ull);
    // A full mix, so that both the slot (low bits) and the tag (high bits) depend on every bit.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 33);
}

std::size_t FsmManager::FindSlot(const std::type_info& type, std::string_view name) const
{
    if (m_Index.empty()) return kNone;
    const std::uint64_t hash = KeyHash(type, name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = m_Index.size() - 1;
    for (std::size_t slot = hash & mask; m_Index[slot].place != 0; slot = (slot + 1) & mask) {
        if (m_Index[slot].tag != tag) continue;
        const FsmBase* fsm = Record(m_Index[slot].place - 1).fsm;
        if (fsm->OwnerType() == type && fsm->Name() == name) return slot;
    }
    return kNone;
}

std::size_t FsmManager::SlotOfPlace(std::uint32_t place) const
{
    const std::size_t mask = m_Index.size() - 1;
    std::size_t slot = m_PlaceHash[place] & mask;
    while (m_Index[slot].place != place + 1) slot = (slot + 1) & mask;
    return slot;
}

void FsmManager::Insert(std::uint64_t hash, std::uint32_t place)
{
    if ((m_Count + 1) * 2 > m_Index.size()) {
        // Twice as long, every machine entered again from its place's hash.
        std::vector<IndexSlot> old = std::move(m_Index);
        m_Index.assign(std::max<std::size_t>(16, old.size() * 2), IndexSlot{});
        const std::size_t mask = m_Index.size() - 1;
        for (const IndexSlot& entry : old) {
            if (entry.place == 0) continue;
            std::size_t slot = m_PlaceHash[entry.place - 1] & mask;
            while (m_Index[slot].place != 0) slot = (slot + 1) & mask;
            m_Index[slot] = entry;
        }
    }
    m_PlaceHash[place] = hash;
    const std::size_t mask = m_Index.size() - 1;
    std::size_t slot = hash & mask;
    while (m_Index[slot].place != 0) slot = (slot + 1) & mask;
    m_Index[slot] = IndexSlot{place + 1, static_cast<std::uint32_t>(hash >> 32)};
    ++m_Count;
}

void FsmManager::Erase(std::size_t slot)
{
    // Entries after the hole that could sit in it move back, so that no probe stops early.
    const std::size_t mask = m_Index.size() - 1;
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; m_Index[next].place != 0; next = (next + 1) & mask) {
        const std::size_t home = m_PlaceHash[m_Index[next].place - 1] & mask;
        // The entry stays when its home lies cyclically in (hole, next].
        const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (stays) continue;
        m_Index[hole] = m_Index[next];
        hole = next;
    }
    m_Index[hole] = IndexSlot{};
    --m_Count;
}

}  // namespace Quillborne::Framework::Fsm
