// A failure to write or read one JSON value, carrying the member path it happened at
// ("items[2].name"). The path is built while the failure unwinds, so the happy path pays nothing.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Json {

class JsonError : public std::exception {
public:
    explicit JsonError(std::string reason) : m_reason(std::move(reason)) { Rebuild(); }

    const std::string& Path() const { return m_path; }
    const std::string& Reason() const { return m_reason; }
    const char* what() const noexcept override { return m_what.c_str(); }

    void PrependMember(std::string_view name) { Prepend(std::string(name)); }
    void PrependIndex(std::size_t index)
    {
        std::string step = "[";
        step += std::to_string(index);
        step += ']';
        Prepend(std::move(step));
    }
    void PrependKey(std::string_view key)
    {
        std::string step = "[\"";
        step += key;
        step += "\"]";
        Prepend(std::move(step));
    }

private:
    void Prepend(std::string step)
    {
        if (!m_path.empty() && m_path.front() != '[') step += '.';
        m_path.insert(0, step);
        Rebuild();
    }
    void Rebuild() { m_what = m_path.empty() ? m_reason : "at '" + m_path + "': " + m_reason; }

    std::string m_path;
    std::string m_reason;
    std::string m_what;
};

}  // namespace Quillborne::Framework::Json
