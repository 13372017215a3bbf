// Case-blind header lookups.
#include "platform/net/WebHeaders.h"

#include <algorithm>

namespace Engine {

namespace {

// Keeps headers as an ordered list and finds them by a linear, case-blind comparison. Only the
// letters A to Z are folded, whatever the locale. Add allows repeated names, while Set goes
// through Remove to leave one.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool WebHeaders::SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void WebHeaders::Add(std::string name, std::string value) { m_entries.emplace_back(std::move(name), std::move(value)); }

// The new entry goes to the end, so a replaced header loses its earlier position.
void WebHeaders::Set(std::string_view name, std::string value)
{
    Remove(name);
    m_entries.emplace_back(std::string(name), std::move(value));
}

void WebHeaders::Remove(std::string_view name)
{
    std::erase_if(m_entries, [name](const Entry& entry) { return SameName(entry.first, name); });
}

std::optional<std::string> WebHeaders::Find(std::string_view name) const
{
    for (const Entry& entry : m_entries)
        if (SameName(entry.first, name)) return entry.second;
    return std::nullopt;
}

}  // namespace Engine
