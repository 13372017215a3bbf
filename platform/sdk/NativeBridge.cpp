// The process-wide table of native classes.
#include "platform/sdk/NativeBridge.h"

#include "platform/sdk/NativeToolsClass.h"

#include <map>
#include <mutex>

namespace Engine {

namespace {

// One mutex guards both the flag and the table. The transparent std::less<> lets lookups take a
// string_view without building a string.
struct BridgeState {
    std::mutex lock;
    bool available = true;
    std::map<std::string, std::shared_ptr<NativeClass>, std::less<>> classes;

    BridgeState() { Fill(); }
    // Takes no lock itself: Reset calls it with the lock held, and the constructor runs inside the
    // static's thread-safe initialization.
    void Fill()
    {
        available = true;
        classes.clear();
        classes.emplace(NativeToolsClass::ClassName, std::make_shared<NativeToolsClass>());
    }
};

BridgeState& State()
{
    static BridgeState state;
    return state;
}

}  // namespace

bool NativeBridge::Available()
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    return s.available;
}

void NativeBridge::SetAvailable(bool available)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.available = available;
}

// The returned shared_ptr shares ownership, so a class stays usable by its caller after
// Unregister, Reset or a replacement drops it from the table. The lock is released on return, so
// calls on the class run outside it.
std::shared_ptr<NativeClass> NativeBridge::FindClass(std::string_view name)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    if (!s.available) return nullptr;
    auto found = s.classes.find(name);
    return found == s.classes.end() ? nullptr : found->second;
}

std::shared_ptr<NativeClass> NativeBridge::HeldClass(std::string_view name)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    auto found = s.classes.find(name);
    return found == s.classes.end() ? nullptr : found->second;
}

void NativeBridge::Register(std::string name, std::shared_ptr<NativeClass> nativeClass)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // A null class removes the entry, so the table never stores null through this path and a found
    // name always yields an object.
    if (!nativeClass) {
        s.classes.erase(name);
        return;
    }
    s.classes.insert_or_assign(std::move(name), std::move(nativeClass));
}

void NativeBridge::Unregister(std::string_view name)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // Finding first and erasing by iterator makes an unknown name a no-op and needs no std::string
    // key.
    if (auto found = s.classes.find(name); found != s.classes.end()) s.classes.erase(found);
}

void NativeBridge::Reset()
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // Fill puts a new tools object in the table; a pointer obtained before the reset still refers
    // to the old one, with its old values and log.
    s.Fill();
}

}  // namespace Engine
