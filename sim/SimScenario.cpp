// Reading fault rules, scenarios and the two keys the simulator needs of the build settings.
#include "sim/SimScenario.h"

#include "sim/SimPellam.h"

#include <fstream>
#include <sstream>

namespace Quillborne::Sim {
namespace {

// Turns JSON text into fault rules and reads two required and two optional texts out of a build
// settings file. ParseScenario finds the array of rules and hands each element to ParseFaultRule,
// which checks the names and then takes the numbers through IntMember. Every parser reports
// failure as false plus a reason in `error`, and malformed JSON takes the same path instead of
// throwing.
bool IntMember(const nlohmann::json& object, const char* key, int& out, std::string& error)
{
    const auto it = object.find(key);
    // An absent member is no error: `out` keeps the default that FaultRule gave it, for example -1
    // for `times`.
    if (it == object.end()) return true;
    if (!it->is_number_integer()) {
        error = std::string("fault rule member ") + key + " is not an integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

bool ParseFaultRule(const nlohmann::json& value, FaultRule& rule, std::string& error)
{
    if (!value.is_object()) {
        error = "fault rule is not a JSON object";
        return false;
    }
    const auto family = value.find("family");
    const auto kind = value.find("kind");
    if (family == value.end() || !family->is_string() || kind == value.end() || !kind->is_string()) {
        error = "fault rule needs the texts family and kind";
        return false;
    }
    // Resetting first keeps a reused `rule` from carrying over old numbers, since IntMember leaves
    // absent members untouched. After a false return the rule may be partly filled.
    rule = FaultRule{};
    rule.family = family->get<std::string>();
    if (!ParseFaultKind(kind->get<std::string>(), rule.fault.kind)) {
        error = "unknown fault kind " + kind->get<std::string>();
        return false;
    }
    // "*" is accepted without a lookup; any other family must be known, so a misspelt name is
    // refused here.
    if (rule.family != "*" && !IsKnownFamily(rule.family)) {
        error = "unknown family " + rule.family;
        return false;
    }
    return IntMember(value, "nth", rule.nth, error) && IntMember(value, "times", rule.times, error) &&
           IntMember(value, "delayMs", rule.fault.delayMs, error) &&
           IntMember(value, "status", rule.fault.status, error);
}

bool ParseScenario(std::string_view text, std::vector<FaultRule>& rules, std::string& error)
{
    rules.clear();
    // The last argument turns exceptions off; bad JSON comes back as a discarded value.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "scenario is not JSON";
        return false;
    }
    const nlohmann::json* list = &root;
    if (root.is_object()) {
        const auto it = root.find("faults");
        if (it == root.end()) {
            error = "scenario object has no member faults";
            return false;
        }
        list = &*it;
    }
    if (!list->is_array()) {
        error = "scenario faults are not an array";
        return false;
    }
    // The first bad rule ends the parse, and `rules` then still holds those before it, so callers
    // must heed the result.
    for (const auto& value : *list) {
        FaultRule rule;
        if (!ParseFaultRule(value, rule, error)) return false;
        rules.push_back(std::move(rule));
    }
    return true;
}

bool ReadTextFile(const std::filesystem::path& file, std::string& text)
{
    // Binary mode keeps the bytes as stored, without line-end translation. An empty file is a
    // success with an empty text.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

bool ReadBuildSettings(const std::filesystem::path& file, std::string& appKey, std::string& appSecret,
                       std::string& error, std::string* remoteConfigSign, std::string* desFieldKey)
{
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = "cannot read build settings " + file.string();
        return false;
    }
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "build settings " + file.string() + " are not a JSON object";
        return false;
    }
    const auto key = root.find("AppKey");
    const auto secret = root.find("AppSecret");
    if (key == root.end() || !key->is_string() || secret == root.end() || !secret->is_string()) {
        error = "build settings " + file.string() + " lack the texts AppKey and AppSecret";
        return false;
    }
    const auto optionalText = [&](const char* name, std::string* out) {
        if (out == nullptr) return true;
        const auto value = root.find(name);
        if (value != root.end() && !value->is_string()) {
            error = "build settings " + file.string() + ": " + name + " is not a text";
            return false;
        }
        *out = value != root.end() ? value->get<std::string>() : std::string();
        return true;
    };
    // The key and secret are assigned only after these checks, so a failure leaves both as the
    // caller had them. The optional outputs may already be written by then.
    if (!optionalText("RemoteConfigSign", remoteConfigSign) || !optionalText("DesFieldKey", desFieldKey)) return false;
    appKey = key->get<std::string>();
    appSecret = secret->get<std::string>();
    return true;
}

}  // namespace Quillborne::Sim
