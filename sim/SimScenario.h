// Fault rules as JSON: one rule {family, kind, nth, times, delayMs, status} for the control
// route, or a scenario file of rules for the binary.
#pragma once

#include "sim/GameServerSim.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Sim {

struct FaultRule {
    std::string family;
    Fault fault;
    int nth = 0;
    int times = -1;
};

// One rule: "family" and "kind" required (kind by its name, "Http500" ...); the rest optional.
bool ParseFaultRule(const nlohmann::json& value, FaultRule& rule, std::string& error);

// A scenario: either an array of rules or an object {"faults": [rules...]}.
bool ParseScenario(std::string_view text, std::vector<FaultRule>& rules, std::string& error);

// The whole of a file; false when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& text);

// AppKey and AppSecret of a build-settings file, and its RemoteConfigSign and DesFieldKey when
// asked for (left empty when the file has none; a value that is not a text is an error).
bool ReadBuildSettings(const std::filesystem::path& file, std::string& appKey, std::string& appSecret,
                       std::string& error, std::string* remoteConfigSign = nullptr,
                       std::string* desFieldKey = nullptr);

}  // namespace Quillborne::Sim
