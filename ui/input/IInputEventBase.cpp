/*
 * Gives a record its default key: typeid(*this) sees the dynamic class, so derived records get
 * their own names.
 */
#include "ui/input/IInputEventBase.h"

#include "platform/reflect/TypeName.h"

#include <typeinfo>

namespace Quillborne::Framework::UI {

std::string IInputEventBase::GetEventKey() const
{
    return std::string(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(typeid(*this))));
}

}  // namespace Quillborne::Framework::UI
