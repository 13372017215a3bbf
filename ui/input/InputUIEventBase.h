// The base of the UI input events: which widget (its UIEventKey), which child, an optional
// parameter and the kind of input. The key is the four joined by dots, a null parameter
// written as nothing: "Shop@2.Btn_Item.3.Click", "Shop@2.Btn_Item..Click".
#pragma once

#include "services/json/MathJson.h"
#include "ui/input/IInputEventBase.h"
#include "ui/input/InputUIEventType.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework::UI {

class InputUIEventBase : public IInputEventBase {
public:
    InputUIEventBase() = default;

    std::string m_name;      // the widget's UIEventKey (an object's name for objects outside widgets)
    std::string m_compName;  // the child's name
    InputUIEventType m_type = InputUIEventType::Click;
    std::optional<std::string> m_pram;

    // The key of (UIName, ComponentName, type, pram).
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, InputUIEventType type,
                                   std::optional<std::string_view> pram);
    std::string GetEventKey() const override { return GetEventKey(m_name, m_compName, m_type, m_pram); }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    // Sets the parameter part; an empty optional is a null parameter.
    void SetPram(std::optional<std::string_view> pram)
    {
        if (pram)
            m_pram.emplace(*pram);
        else
            m_pram.reset();
    }

    static constexpr auto JsonFields = Json::Fields(
        IInputEventBase::JsonFields, Json::Field("m_name", &InputUIEventBase::m_name), Json::Field("m_compName", &InputUIEventBase::m_compName),
        Json::Field("m_type", &InputUIEventBase::m_type), Json::Field("m_pram", &InputUIEventBase::m_pram));

protected:
    InputUIEventBase(std::string_view UIName, std::string_view ComponentName, InputUIEventType type, std::optional<std::string_view> pram)
        : m_name(UIName), m_compName(ComponentName), m_type(type)
    {
        SetPram(pram);
    }
};

}  // namespace Quillborne::Framework::UI
