// The state machine module: keeps every machine by owner type and name and steps each live one
// once a frame.
#pragma once

#include "kernel/fsm/IFsmManager.h"
#include "kernel/module/QuillborneFrameworkModule.h"

#include <cstdint>
#include <unordered_map>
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

    int Count() const override { return static_cast<int>(m_Fsms.size()); }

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
    // Table order is slot order; a freed slot is taken again by the next machine.
    struct Slot {
        FsmBase* fsm = nullptr;
        std::uint64_t born = 0;  // the walk count when the machine was put here
    };

    using Table = std::unordered_map<TypeNamePair, std::uint32_t>;

    void FetchAhead(std::size_t i) const;
    // Takes the machine out of the table; the caller shuts it down.
    FsmBase* Detach(Table::iterator it);

    Table m_Fsms;  // key -> slot
    std::vector<Slot> m_Slots;
    std::vector<std::uint32_t> m_FreeSlots;
    std::uint64_t m_Walks = 0;  // Update walks begun
};

}  // namespace Quillborne::Framework::Fsm
