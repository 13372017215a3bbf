// How the settings store keeps whole objects: the JSON text of their fields in the text kind
// of its backend, read back as the requested type.
#pragma once

#include "kernel/log/Log.h"
#include "platform/reflect/TypeName.h"
#include "services/json/JsonHelper.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework::DataRecord::Detail {

// The object a stored text holds: none for no text, an empty text or "null". A text that is
// not a T is logged with the reader's reason and gives none: one damaged setting must
// not stop its reader.
template <typename T>
std::optional<T> ReadObjectSetting(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    try {
        return JsonHelper::FromJson<T>(*text);
    } catch (const std::exception& error) {
        Log::Error(Log::Format("A stored object setting cannot be read: {0}", std::string(error.what())));
        return std::nullopt;
    }
}

}  // namespace Quillborne::Framework::DataRecord::Detail
