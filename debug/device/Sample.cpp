/*
 * Builds a sample by moving its by-value name and type into the fields.
 */
#include "debug/device/Sample.h"

#include <utility>

namespace Quillborne::DebugConsole {

Debugger::Sample::Sample(std::string name, std::string type, std::int64_t size)
    : m_name(std::move(name)), m_type(std::move(type)), m_size(size)
{
}

}  // namespace Quillborne::DebugConsole
