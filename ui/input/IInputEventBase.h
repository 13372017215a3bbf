// The base of every input event record: the event key it is delivered under (worked out once
// and kept until Reset) and its JSON text. Records are plain values: a handler that wants to
// keep the event it was handed keeps a copy.
#pragma once

#include "services/json/JsonFields.h"
#include "services/json/JsonHelper.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework::UI {

class IInputEventBase {
public:
    IInputEventBase() { ResetKey(); }
    virtual ~IInputEventBase() = default;
    IInputEventBase(const IInputEventBase&) = default;
    IInputEventBase& operator=(const IInputEventBase&) = default;

    float m_t = 0;
    // Null until the key is first asked for (or set by whoever built the record).
    mutable std::optional<std::string> m_eventKey;

    virtual void Reset() { ResetKey(); }
    // What the key is worked out from; the base uses the record's class name.
    virtual std::string GetEventKey() const;
    virtual std::string Serialize() const { return JsonHelper::ToJson(*this); }

    // The key, worked out by GetEventKey() the first time.
    const std::string& EventKey() const
    {
        if (!m_eventKey) m_eventKey = GetEventKey();
        return *m_eventKey;
    }

    // A record of class T read back from its JSON text; no record for an empty text or "null".
    // A text that is not JSON, or a member of the wrong kind, throws QuillborneFrameworkException.
    template <typename T>
    static std::optional<T> Analysis(std::string_view text)
    {
        return JsonHelper::FromJson<T>(text);
    }

    static constexpr auto JsonFields = Json::Fields(Json::Property("EventKey", &IInputEventBase::EventKey),
                                                    Json::Field("m_t", &IInputEventBase::m_t),
                                                    Json::Field("m_eventKey", &IInputEventBase::m_eventKey));

private:
    void ResetKey() { m_eventKey.reset(); }
};

}  // namespace Quillborne::Framework::UI
