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

class FsmManager;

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

    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void Shutdown() = 0;

    // Starts a new life: handles taken from now on reach this machine.
    void BeginLife();
    // Ends the current life: every handle to it reads as gone from now on.
    void EndLife();
    // Changes with every BeginLife and EndLife, so code that called a hook can tell whether the
    // machine it stands in was destroyed (and perhaps reused) meanwhile.
    std::uint64_t LifeSerial() const { return m_LifeSerial; }
    const std::shared_ptr<FsmLife>& Life() const { return m_Life; }
    // The running state (null when none): the manager's walk fetches it ahead of its update.
    void NoteRunningState(const void* state) { m_RunningState = state; }

private:
    friend class FsmManager;

    const void* m_RunningState = nullptr;  // first, so it shares a cache line with the vtable pointer
    std::string m_Name;
    std::shared_ptr<FsmLife> m_Life;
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
