// The language module's interface: the current language, switching it, and texts by key.
#pragma once

#include "kernel/utility/FormatArg.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::LanguageManager {

// Sets out, as pure virtual calls, how callers read and switch the current language, an int, and
// fetch texts by key, with or without a prefix and format arguments. The text lookups are const
// and return strings by value, so a result stays valid after a later SwitchLanguage.
class ILanguageManager {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~ILanguageManager() = default;

    virtual void Init() = 0;
    virtual int GetCurrentLanguage() const = 0;
    virtual int GetSystemLanguage() const = 0;
    virtual const std::string& GetLangugeIdentifier() const = 0;
    virtual void SwitchLanguage(int language) = 0;
    virtual const std::vector<std::string>& GetHowManyLanguageConfigHave() = 0;
    virtual std::string GetValue(std::string_view key) const = 0;
    virtual std::string GetFormatValue(std::string_view key, std::span<const Utility::FormatArg> args) const = 0;
    virtual std::string GetOneRandomTip() const = 0;
    virtual std::string PrefixGetValue(std::string_view prefix, std::string_view key) const = 0;
    virtual std::string PrefixGetFormatValue(std::string_view prefix, std::string_view key,
                                             std::span<const Utility::FormatArg> args) const = 0;
};

}  // namespace Quillborne::Framework::LanguageManager
