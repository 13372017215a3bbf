// The header lines of one HTTP response (or of a request), in the order they came, looked up
// by name without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class WebHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    void Add(std::string name, std::string value);
    // Replaces every entry of that name by one (or appends it).
    void Set(std::string_view name, std::string value);
    void Remove(std::string_view name);
    void Clear() { m_entries.clear(); }

    // The first value of that name.
    std::optional<std::string> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name).has_value(); }

    const std::vector<Entry>& Entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

    static bool SameName(std::string_view a, std::string_view b);

private:
    std::vector<Entry> m_entries;
};

}  // namespace Engine
