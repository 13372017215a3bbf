/*
 * Builds the command table from the macro list and gives each operation a binder made from its
 * member function pointer. The list is expanded twice: first into compile-time checks of type
 * names and arity, then into the table entries. At run time a binder converts the argument texts
 * through Parameter and ParseInt32 and returns a call that holds the converted values. A failed
 * conversion leaves as a DebuggerArgumentError with the argument's index and type name.
 */
#include "debug/commands/DebuggerCommandRegistry.h"

#include "debug/commands/DebuggerCommandList.h"
#include "debug/host/Debugger.h"

#include <charconv>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace Quillborne::DebugConsole {

namespace {

// How a parameter type is named in answers, and how its argument text converts.
template <typename T>
struct Parameter;

// The general template has no definition, so an operation with another parameter type does not
// compile until it gets a specialization like this one.
template <>
struct Parameter<std::int32_t> {
    static constexpr std::string_view Name = "Int32";
    static std::int32_t Convert(std::string_view text) { return DebuggerCommandRegistry::ParseInt32(text); }
};

template <typename T>
T ConvertArgument(std::string_view text, std::size_t index)
{
    // The converter knows only the text; the argument's index and type name are added here, with
    // its reason kept.
    try {
        return Parameter<T>::Convert(text);
    } catch (const std::invalid_argument& e) {
        throw DebuggerArgumentError(index, Parameter<T>::Name, e.what());
    }
}

template <typename... Args, std::size_t... I>
DebuggerCommand::Call BindCall(void (Debugger::*op)(Args...), std::span<const std::string_view> args,
                               std::index_sequence<I...>)
{
    // Has to precede the expansion below, which reads args[I] for each parameter without a bounds
    // check.
    if (args.size() != sizeof...(Args)) throw std::invalid_argument("Wrong number of arguments.");
    // A braced list converts left to right, so the first failing argument is the one reported.
    std::tuple<Args...> values{ConvertArgument<Args>(args[I], I)...};
    // The converted values are captured by copy, so the call can run after the argument texts are
    // gone.
    return [op, values](Debugger& host) { std::apply([&](const Args&... v) { (host.*op)(v...); }, values); };
}

template <typename... Args>
DebuggerCommand::Binder MakeBinder(void (Debugger::*op)(Args...))
{
    // The lambda hides the operation's parameter types, so operations of different signatures fit
    // the one Binder type.
    return [op](std::span<const std::string_view> args) { return BindCall(op, args, std::index_sequence_for<Args...>{}); };
}

// The list's type names must be the operation's own, or the answers would name the wrong type.
template <typename... Args>
constexpr bool TypeNamesMatch(void (Debugger::*)(Args...), std::initializer_list<std::string_view> names)
{
    // Equal sizes keep the index below within the expected names.
    if (names.size() != sizeof...(Args)) return false;
    // The extra empty entry keeps the array from having size zero for an operation without
    // parameters.
    const std::string_view expected[] = {Parameter<Args>::Name..., std::string_view()};
    std::size_t i = 0;
    for (std::string_view name : names)
        if (name != expected[i++]) return false;
    return true;
}

// Strips the parentheses that carry the type names through the list as one macro argument:
// ("Int32") becomes "Int32" and () becomes nothing.
#define QUILL_UNPAREN(...) __VA_ARGS__
#define QUILL_NO_MARK std::nullopt
#define QUILL_BUTTON_MARK(description, priority) DebuggerButtonDebugAttribute{description, priority}
#define QUILL_SELECT_MARK(description, priority) DebuggerSelectDebugAttribute{description, priority}
#define QUILL_CODE_MARK(word, description, priority) DebuggerCodeDebugAttribute{word, description, priority}

// Stops the build when a list line disagrees with the operation's signature or its own arity, for
// example an arity of 1 beside ().
#define QUILL_CHECK_COMMAND(op, button, select, code, arity, types)                                           \
    static_assert(TypeNamesMatch(&Debugger::op, {QUILL_UNPAREN types}), #op ": parameter types differ");      \
    static_assert(std::initializer_list<std::string_view>{QUILL_UNPAREN types}.size() == (arity), #op ": arity");
QUILL_DEBUGGER_COMMANDS(QUILL_CHECK_COMMAND)

#define QUILL_COMMAND_ENTRY(op, button, select, code, arity, types) \
    DebuggerCommand{#op, button, select, code, {QUILL_UNPAREN types}, MakeBinder(&Debugger::op)},

std::vector<DebuggerCommand> MakeCommands() { return {QUILL_DEBUGGER_COMMANDS(QUILL_COMMAND_ENTRY)}; }

}  // namespace

// The type name is kept as a view, so it must refer to text that outlives the exception, as the
// constant Parameter names do.
DebuggerArgumentError::DebuggerArgumentError(std::size_t index, std::string_view typeName, const std::string& reason)
    : std::invalid_argument(reason), m_index(index), m_typeName(typeName)
{
}

std::span<const DebuggerCommand> DebuggerCommandRegistry::Commands()
{
    // Built on the first call and then kept unchanged, so spans and command pointers taken from it
    // stay valid after the call.
    static const std::vector<DebuggerCommand> commands = MakeCommands();
    return commands;
}

const DebuggerCommand* DebuggerCommandRegistry::Find(std::span<const DebuggerCommand> commands, std::string_view name)
{
    // The pointer refers into the caller's table and is valid as long as that table is. Among
    // equal names the first is returned.
    for (const DebuggerCommand& command : commands)
        if (command.name == name) return &command;
    return nullptr;
}

std::int32_t DebuggerCommandRegistry::ParseInt32(std::string_view text)
{
    std::string_view digits = text;
    // from_chars takes a minus sign only; a plus is as much a sign of a whole number.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Tested first so that "2147483648", one above the maximum, is reported as out of range and
    // not as malformed.
    if (error == std::errc::result_out_of_range)
        throw std::invalid_argument("'" + std::string(text) + "' is outside the range of Int32.");
    // The end check rejects "12a", where from_chars succeeds but stops after "12".
    if (error != std::errc() || stop != end)
        throw std::invalid_argument("'" + std::string(text) + "' is not a whole number.");
    return value;
}

}  // namespace Quillborne::DebugConsole
