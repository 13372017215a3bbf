/*
 * Builds the owner-type-and-name key, refusing a null type at construction so that comparison,
 * hashing and the accessors can dereference the stored pointer without a check.
 */
#include "kernel/fsm/TypeNamePair.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/utility/Text.h"

namespace Quillborne::Framework::Fsm {

TypeNamePair::TypeNamePair(const std::type_info* type, std::string_view name) : m_Type(type), m_Name(name)
{
    if (type == nullptr) throw QuillborneFrameworkException("Type is invalid.");
}

std::string TypeNamePair::ToString() const { return Utility::Text::GetFullName(m_Type, m_Name); }

}  // namespace Quillborne::Framework::Fsm
