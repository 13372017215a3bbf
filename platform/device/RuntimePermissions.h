// The device's runtime permissions: the current state of each named permission and the
// request that asks the user for a list of them. The stand-in answers from a table a test
// fills in (a permission nobody set is denied) and keeps every request it was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class PermissionState { Denied, Granted, ShouldAsk };

class RuntimePermissions {
public:
    RuntimePermissions() = delete;

    // The current state of each permission, in the order given.
    static std::vector<PermissionState> Check(const std::vector<std::string>& permissions);
    // Asks the user for the permissions and answers each one's state afterwards, in the order
    // given: the answer set for it, else its current state. The answer becomes its state.
    static std::vector<PermissionState> Request(const std::vector<std::string>& permissions);

    // ---- The test's side ----
    static void SetState(std::string_view permission, PermissionState state);
    // What the user answers when the permission is requested.
    static void SetAnswer(std::string_view permission, PermissionState answer);
    // Every request, each as the list it asked for.
    static std::vector<std::vector<std::string>> Requests();
    // No states, no answers, no requests.
    static void Reset();
};

}  // namespace Engine
