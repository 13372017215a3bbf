/*
 * Keeps a process-wide table of event classes by full name and turns text into typed values for
 * them. Add fills the table and Find reads it, first making sure that the framework's own events
 * are in. When Find returns null, NotFoundText words the reason. FindValueType and Parse work
 * without the table: the first maps a type name to a ValueType, which the second uses to read a
 * value from text.
 */
#include "ui/guide/GuideEventClasses.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "ui/guide/GuideStepStartEventArgs.h"
#include "ui/guide/GuideText.h"
#include "ui/guide/HideGuideHandEventArgs.h"
#include "ui/guide/ShowGuideHandEventArgs.h"
#include "ui/input/InputEventClasses.h"

#include <algorithm>
#include <map>

namespace Quillborne::Framework::UI {

namespace {

using Entries = std::map<std::string, GuideEventClasses::Entry, std::less<>>;

// A function-local static is built on first use, so classes can be added during static
// initialisation in whatever order that runs.
Entries& AllEntries()
{
    static Entries entries;
    return entries;
}

void AddFrameworkEvents()
{
    // The initialiser of a local static runs once, even with several threads arriving together. If
    // a registration throws, the next call tries again.
    static const bool added = [] {
        GuideEventClasses::Register<GuideStepStartEventArgs>(GuideEventClasses::FrameworkLibrary);
        GuideEventClasses::Register<ShowGuideHandEventArgs>(GuideEventClasses::FrameworkLibrary);
        GuideEventClasses::Register<HideGuideHandEventArgs>(GuideEventClasses::FrameworkLibrary);
        return true;
    }();
    (void)added;
}

// Sizes are compared first because this form of std::equal would read past a shorter `b`. Only
// ASCII letters are folded, whatever the locale: 'T' is 84, and 84 - 65 + 97 = 116 is 't'.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
           });
}

}  // namespace

void GuideEventClasses::Add(Entry entry)
{
    Entries& entries = AllEntries();
    auto found = entries.find(entry.fullName);
    if (found == entries.end()) {
        // The key is copied out first, since the whole entry, its name included, is then moved
        // into the map.
        std::string key = entry.fullName;
        entries.emplace(std::move(key), std::move(entry));
        return;
    }
    // The same class again changes nothing; another class of that name cannot be told apart.
    if (found->second.eventId != entry.eventId)
        throw QuillborneFrameworkException("GuideEventClasses: " + entry.fullName + " names another event class!");
}

// A name without a comma matches on the full name alone. The returned pointer stays valid as more
// classes are added, because map nodes do not move and nothing here erases them.
const GuideEventClasses::Entry* GuideEventClasses::Find(std::string_view name)
{
    AddFrameworkEvents();
    const Entries& entries = AllEntries();
    // "Full.Name, Library": both parts must match; blanks after the comma are the usual form.
    std::string_view fullName = name;
    std::optional<std::string_view> library;
    if (const std::size_t comma = name.find(','); comma != std::string_view::npos) {
        // The part before the comma is not trimmed, so "Full.Name , Library" looks up a name
        // ending in a blank and is not found.
        fullName = name.substr(0, comma);
        library = GuideText::Trim(name.substr(comma + 1));
    }
    auto found = entries.find(fullName);
    if (found == entries.end()) return nullptr;
    if (library && *library != found->second.libraryName) return nullptr;
    return &found->second;
}

std::string GuideEventClasses::NotFoundText(std::string_view name)
{
    // Without a comma, find gives npos and substr keeps the whole name.
    std::string_view fullName = name.substr(0, name.find(','));
    const std::string_view simple = Engine::Reflect::ShortNameOf(fullName);
    // An input class counts under its bare name or its framework full name; the same short name in
    // another namespace gets the general message below.
    const bool isInputClass = InputEventClasses::Find(simple) != nullptr &&
                              (fullName == simple || fullName == "Quillborne.Framework.UI." + std::string(simple));
    if (FindValueType(fullName) || isInputClass) return "class: " + std::string(simple) + " not inherit from AppEventArgs";
    return "no event class is named \"" + std::string(name) + "\"";
}

// Matching is exact and case-sensitive: "int" and "System.Int32" both give Int32, while "Int"
// gives nothing.
std::optional<GuideEventClasses::ValueType> GuideEventClasses::FindValueType(std::string_view name)
{
    struct Named {
        std::string_view full, alias;
        ValueType type;
    };
    static constexpr Named names[] = {
        {"System.Int32", "int", ValueType::Int32},     {"System.Int64", "long", ValueType::Int64},
        {"System.Single", "float", ValueType::Single}, {"System.Double", "double", ValueType::Double},
        {"System.Boolean", "bool", ValueType::Boolean}, {"System.String", "string", ValueType::String},
    };
    for (const Named& named : names)
        if (name == named.full || name == named.alias) return named.type;
    return std::nullopt;
}

// An empty result means that the text does not fit the type, which keeps a failed parse apart from
// a real 0 or false.
std::optional<GuideEventClasses::Value> GuideEventClasses::Parse(ValueType type, std::string_view text)
{
    switch (type) {
    case ValueType::Int32:
        if (auto v = GuideText::ParseNumber<int>(text)) return Value(*v);
        return std::nullopt;
    case ValueType::Int64:
        if (auto v = GuideText::ParseNumber<std::int64_t>(text)) return Value(*v);
        return std::nullopt;
    case ValueType::Single:
        if (auto v = GuideText::ParseNumber<float>(text)) return Value(*v);
        return std::nullopt;
    case ValueType::Double:
        if (auto v = GuideText::ParseNumber<double>(text)) return Value(*v);
        return std::nullopt;
    case ValueType::Boolean: {
        // Blanks and case are forgiven, so " TRUE " reads as true, but "1" and "yes" are refused.
        const std::string_view word = GuideText::Trim(text);
        if (EqualsIgnoringCase(word, "true")) return Value(true);
        if (EqualsIgnoringCase(word, "false")) return Value(false);
        return std::nullopt;
    }
    // Strings are taken as they stand, blanks included, so this case cannot fail on an empty text.
    case ValueType::String: return Value(std::string(text));
    }
    return std::nullopt;
}

}  // namespace Quillborne::Framework::UI
