// The permission table, guarded: the platform may answer from any thread.
#include "platform/device/RuntimePermissions.h"

#include <map>
#include <mutex>

namespace Engine {

namespace {

// Answers permission checks and requests from one process-wide, mutex-guarded table of states,
// planned answers and past requests. Check only looks states up; Request logs the list, copies
// planned answers into the states and then reports those, so a later Check agrees with what it
// returned. A planned answer is not used up: a repeated request applies it again, even over a
// state set in between.
struct PermissionTable {
    std::mutex lock;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, PermissionState, std::less<>> states;
    std::map<std::string, PermissionState, std::less<>> answers;
    std::vector<std::vector<std::string>> requests;
};

PermissionTable& Table()
{
    static PermissionTable table;
    return table;
}

// The caller must already hold table.lock, which is not recursive. Looking up an unknown name does
// not add it to the table.
PermissionState StateOf(const PermissionTable& table, std::string_view permission)
{
    auto found = table.states.find(permission);
    return found == table.states.end() ? PermissionState::Denied : found->second;
}

}  // namespace

std::vector<PermissionState> RuntimePermissions::Check(const std::vector<std::string>& permissions)
{
    PermissionTable& table = Table();
    std::lock_guard lock(table.lock);
    std::vector<PermissionState> states;
    states.reserve(permissions.size());
    for (const std::string& permission : permissions) states.push_back(StateOf(table, permission));
    return states;
}

std::vector<PermissionState> RuntimePermissions::Request(const std::vector<std::string>& permissions)
{
    PermissionTable& table = Table();
    std::lock_guard lock(table.lock);
    table.requests.push_back(permissions);
    std::vector<PermissionState> states;
    states.reserve(permissions.size());
    for (const std::string& permission : permissions) {
        auto answer = table.answers.find(permission);
        // Must come before StateOf reads the state. From Denied with a planned Granted, the result
        // is Granted; with no planned answer the state is returned as it stands, ShouldAsk
        // included.
        if (answer != table.answers.end()) table.states.insert_or_assign(permission, answer->second);
        states.push_back(StateOf(table, permission));
    }
    return states;
}

void RuntimePermissions::SetState(std::string_view permission, PermissionState state)
{
    PermissionTable& table = Table();
    std::lock_guard lock(table.lock);
    table.states.insert_or_assign(std::string(permission), state);
}

void RuntimePermissions::SetAnswer(std::string_view permission, PermissionState answer)
{
    PermissionTable& table = Table();
    std::lock_guard lock(table.lock);
    table.answers.insert_or_assign(std::string(permission), answer);
}

std::vector<std::vector<std::string>> RuntimePermissions::Requests()
{
    PermissionTable& table = Table();
    std::lock_guard lock(table.lock);
    return table.requests;
}

void RuntimePermissions::Reset()
{
    PermissionTable& table = Table();
    std::lock_guard lock(table.lock);
    table.states.clear();
    table.answers.clear();
    table.requests.clear();
}

}  // namespace Engine
