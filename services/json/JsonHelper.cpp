// Parsing and the failure messages of the JSON helper.
#include "services/json/JsonHelper.h"

#include "platform/json/JsonDocument.h"

#include <algorithm>

namespace Quillborne::Framework {

namespace {

std::string Where(const Json::JsonError& error)
{
    return error.Path().empty() ? ": " + error.Reason() : " at '" + error.Path() + "': " + error.Reason();
}

// The deepest nesting of objects and arrays in a text, strings skipped, for a text that failed to
// read: the reader counts the depth of the texts it reads, and stops at the cap. The cap holds
// because the parsed value would be copied and destroyed recursively, and a hostile text nested
// a hundred thousand deep would exhaust the stack there.
int NestingOf(std::string_view text)
{
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool JsonHelper::IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

void JsonHelper::CheckNesting(std::string_view text, std::string_view typeName, bool reachedCap)
{
    if (reachedCap || NestingOf(text) > Json::MaxReadDepth)
        throw QuillborneFrameworkException("Cannot read " + std::string(typeName) + " from JSON nested deeper than " +
                                           std::to_string(Json::MaxReadDepth) + " levels.");
}

nlohmann::ordered_json JsonHelper::Parse(std::string_view text, std::string_view typeName)
{
    if (IsBlank(text)) return nullptr;
    std::string why;
    auto document = ::Engine::Json::JsonDocument<nlohmann::ordered_json>::Read(text, &why, Json::MaxReadDepth);
    if (document) return std::move(*document);
    CheckNesting(text, typeName, why.empty());
    ThrowNotJson(typeName, why);
}

void JsonHelper::ThrowNotJson(std::string_view typeName, std::string_view why)
{
    throw QuillborneFrameworkException("Cannot read " + std::string(typeName) + " from a text that is not JSON: " + std::string(why));
}

void JsonHelper::ThrowWriteError(std::string_view typeName, const Json::JsonError& error)
{
    throw QuillborneFrameworkException("Cannot write " + std::string(typeName) + " as JSON" + Where(error) + ".");
}

void JsonHelper::ThrowReadError(std::string_view typeName, const Json::JsonError& error)
{
    throw QuillborneFrameworkException("Cannot read " + std::string(typeName) + " from JSON" + Where(error) + ".");
}

}  // namespace Quillborne::Framework
