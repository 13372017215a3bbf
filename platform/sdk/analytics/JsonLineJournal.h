// A journal of JSON lines: what a simulated outside service was asked to do, one compact JSON
// object per call, in call order. Tests read it; the player prints it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace Engine::Sdk {

// Main thread only.
class JsonLineJournal {
public:
    // Appends the object's compact text (members in the order they were set).
    void Append(const nlohmann::ordered_json& line);
    const std::vector<std::string>& Lines() const { return m_lines; }
    std::size_t Count() const { return m_lines.size(); }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

}  // namespace Engine::Sdk
