// The base of input events that do not come from the UI (the game code's own, made by the
// creators that InputOperationEventProxy polls); keyed by class name unless a subclass says
// otherwise. Game code registers its classes with InputManager::RegisterEventClass<T>().
#pragma once

#include "ui/input/IInputEventBase.h"

namespace Quillborne::Framework::UI {

class IInputOperationEventBase : public IInputEventBase {
public:
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(IInputEventBase::JsonFields);
};

}  // namespace Quillborne::Framework::UI
