// The texts of one load, by table name, in the order they were added.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::TableConfig {

class TableTextMap {
public:
    // False, with nothing changed, when the name is there already.
    bool Add(const std::string& name, std::string text)
    {
        auto [it, added] = m_texts.try_emplace(name, std::move(text));
        if (added) m_names.push_back(name);
        return added;
    }
    // Adds or replaces.
    void Set(const std::string& name, std::string text)
    {
        auto [it, added] = m_texts.insert_or_assign(name, std::move(text));
        if (added) m_names.push_back(name);
    }
    const std::string* Find(const std::string& name) const
    {
        auto it = m_texts.find(name);
        return it == m_texts.end() ? nullptr : &it->second;
    }
    bool Contains(const std::string& name) const { return m_texts.contains(name); }
    const std::vector<std::string>& Names() const { return m_names; }
    std::size_t Count() const { return m_names.size(); }

private:
    std::unordered_map<std::string, std::string> m_texts;
    std::vector<std::string> m_names;
};

}  // namespace Quillborne::Framework::TableConfig
