// The state machine module: keeps every machine by owner type and name and steps each live one
// once a frame.
#pragma once

#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/QuillborneFrameworkModule.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Fsm {

class FsmManager final : public QuillborneFrameworkModule, public IFsmManager {
public:
    FsmManager() = default;
    // Destroys the machines still held (a manager dropped without Shutdown).
    ~FsmManager() override;
    FsmManager(const FsmManager&) = delete;
    FsmManager& operator=(const FsmManager&) = delete;

    int Priority() const override { return 90; }
    bool NeedUpdate() const override { return true; }
    // Steps the machines that were live when the walk began; one created, or destroyed and made
    // again from the pool, during the walk waits for the next frame.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Destroys every machine in table order, even past a failing hook, then passes on the first
    // failure.
    void Shutdown() override;

    int Count() const override { return static_cast<int>(m_Count); }

    using IFsmManager::DestroyFsm;
    using IFsmManager::GetFsm;
    using IFsmManager::HasFsm;

    bool HasFsm(const std::type_info* ownerType, std::string_view name) const override;
    FsmBaseHandle GetFsm(const std::type_info* ownerType, std::string_view name) const override;
    std::vector<FsmBaseHandle> GetAllFsms() const override;
    void GetAllFsms(std::vector<FsmBaseHandle>& results) const override;
    bool DestroyFsm(const std::type_info* ownerType, std::string_view name) override;
    bool DestroyFsm(const FsmBaseHandle& fsm) override;

protected:
    void AddFsm(const TypeNamePair& key, const std::function<FsmBase*()>& create) override;

private:
    friend class FsmBase;

    // One machine's update in progress, on the walk's stack. Steps nest when a hook runs a walk.
    struct Step {
        Step(FsmManager& manager, const FsmBase* machine) : owner(manager), fsm(machine), outer(std::exchange(manager.m_Step, this)) {}
        // Frees the states of machines torn down inside this update, whichever way it ends.
        ~Step()
        {
            owner.m_Step = outer;
            if (!owner.m_Kept.empty()) owner.ReleaseKept(this);
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

        FsmManager& owner;
        const FsmBase* fsm;
        Step* outer;
    };

    // The dense table of run records, in blocks that never move, so a machine can keep a
    // pointer to its record. Table order is place order; a freed place is taken again by the
    // next machine.
    static constexpr std::size_t kBlockShift = 10;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;
    using Block = std::unique_ptr<FsmRunRecord[]>;

    // The key lookup: an open-addressing table of places, probed in a line. The keys are the
    // machines' own owner types and names, so the table holds no text and adds no allocation
    // per machine.
    struct IndexSlot {
        std::uint32_t place = 0;  // place + 1; 0 is an empty slot
        std::uint32_t tag = 0;    // high bits of the key's hash, so most collisions reach no machine
    };
    static constexpr std::size_t kNone = ~std::size_t{0};

    FsmRunRecord& Record(std::size_t place) const { return m_Blocks[place >> kBlockShift][place & (kBlockSize - 1)]; }
    static std::uint64_t KeyHash(const std::type_info& type, std::string_view name);
    // The index slot of the machine of that key, or kNone.
    std::size_t FindSlot(const std::type_info& type, std::string_view name) const;
    // The index slot of a place in use.
    std::size_t SlotOfPlace(std::uint32_t place) const;
    void Insert(std::uint64_t hash, std::uint32_t place);
    void Erase(std::size_t slot);
    // Takes the machine out of the table; the caller shuts it down.
    FsmBase* Detach(std::size_t slot);
    Step* OutermostStepOf(const FsmBase* fsm) const;
    // Frees the states kept for the step that ended.
    void ReleaseKept(const Step* step);

    std::vector<IndexSlot> m_Index;          // a power of two long, at most half full
    std::vector<std::uint64_t> m_PlaceHash;  // the key hash of each place's machine
    std::size_t m_Count = 0;                 // machines in the table
    std::vector<Block> m_Blocks;
    std::size_t m_Places = 0;  // places in use or freed
    std::vector<std::uint32_t> m_FreePlaces;
    std::uint32_t m_Walks = 0;  // Update walks begun
    std::uint64_t m_Epoch = 0;  // counts Shutdowns, which free the blocks
    Step* m_Step = nullptr;     // the innermost update in progress
    // States of machines torn down inside an update, each with the step it waits for.
    std::vector<std::pair<const Step*, std::shared_ptr<void>>> m_Kept;
};

}  // namespace Quillborne::Framework::Fsm
