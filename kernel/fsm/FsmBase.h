// The owner-type-free face of a state machine: what the state machine manager keeps, steps and
// shuts down without knowing the owner class.
#pragma once

#include "kernel/fsm/FsmHandle.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Quillborne::Framework::Fsm {

class FsmBase;
class FsmManager;

// What the manager's walk reads and writes each frame for one machine: kept in the manager's
// dense table while the machine is in one, so the walk never has to reach the machine itself,
// and in the machine otherwise.
struct FsmRunRecord {
    FsmBase* fsm = nullptr;  // null for a free place of the table
    void* state = nullptr;   // the running state, null when stopped; `step` knows its class
    void (*step)(FsmRunRecord& run, float elapseSeconds, float realElapseSeconds) = nullptr;
    float time = 0;          // scaled seconds in the running state
    std::uint32_t born = 0;  // the manager's walk during which the machine was put here
};

class FsmBase {
public:
    FsmBase() = default;
    virtual ~FsmBase();
    FsmBase(const FsmBase&) = delete;
    FsmBase& operator=(const FsmBase&) = delete;

    const std::string& Name() const { return m_Name; }
    // The text form of the machine's key: owner type's full name, then "." and the name if any.
    std::string FullName() const;

    virtual const std::type_info& OwnerType() const = 0;
    virtual int FsmStateCount() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    // Full class name of the current state; empty when not running.
    virtual std::string_view CurrentStateName() const = 0;
    virtual float CurrentStateTime() const = 0;

    // A handle to this life of the machine; empty while the machine is pooled.
    FsmBaseHandle Handle() const { return FsmBaseHandle(m_Life); }

protected:
    // The name is fixed at creation: the manager keys the machine by it.
    void SetName(std::string_view name) { m_Name = name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }

    virtual void Shutdown() = 0;

    // Starts a new life: handles taken from now on reach this machine.
    void BeginLife();
    // Ends the current life: every handle to it reads as gone from now on.
    void EndLife();
    // Changes with every BeginLife and EndLife, so code that called a hook can tell whether the
    // machine it stands in was destroyed (and perhaps reused) meanwhile.
    std::uint64_t LifeSerial() const { return m_LifeSerial; }
    const std::shared_ptr<FsmLife>& Life() const { return m_Life; }

    // The running state and its clock, wherever they are kept now.
    FsmRunRecord& Run() const { return *m_Run; }
    // Back to the machine's own record, emptied but for what `step` and `fsm` say; the manager
    // forgets the machine from now on.
    void ResetRun(void (*step)(FsmRunRecord&, float, float));

    // True while a manager's walk is inside this machine's update (perhaps a few hooks deep).
    // States torn down meanwhile are handed to that walk through KeepUntilStepEnds, which frees
    // them once the update has returned: the state whose update is running is among them.
    bool IsBeingStepped() const;
    void KeepUntilStepEnds(std::shared_ptr<void> states);

private:
    friend class FsmManager;

    FsmRunRecord* m_Run = &m_OwnRun;
    FsmRunRecord m_OwnRun;
    FsmManager* m_Manager = nullptr;  // the manager whose table holds the record, until teardown
    std::string m_Name;
    std::shared_ptr<FsmLife> m_Life;
    std::shared_ptr<FsmLife> m_SpareLife;  // the last life's, ended
    std::uint64_t m_LifeSerial = 0;
};

namespace Detail {

void LogFailure(std::string_view what, const std::exception_ptr& error);

// Runs one step of a teardown that must go to its end: the first failure is kept for the caller,
// to be passed on once everything is done; later ones are logged.
template <typename Step>
void RunGuarded(std::exception_ptr& first, std::string_view what, Step&& step)
{
    try {
        step();
    } catch (...) {
        if (!first) first = std::current_exception();
        else LogFailure(what, std::current_exception());
    }
}

}  // namespace Detail

}  // namespace Quillborne::Framework::Fsm
