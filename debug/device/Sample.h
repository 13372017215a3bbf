// One scene object as the device page's sample lists it: name, class, memory size, and
// whether it looks like a copy of the one before it.
#pragma once

#include "debug/host/Debugger.h"

#include <cstdint>
#include <string>

namespace Quillborne::DebugConsole {

class Debugger::Sample {
public:
    Sample(std::string name, std::string type, std::int64_t size);

    const std::string& Name() const { return m_name; }
    const std::string& Type() const { return m_type; }
    std::int64_t Size() const { return m_size; }

    // A probable duplicate.
    bool Highlight = false;

private:
    std::string m_name;
    std::string m_type;
    std::int64_t m_size;
};

}  // namespace Quillborne::DebugConsole
