// The host's commands as a table: their marks, their parameter types and a typed invoker that
// converts the argument texts. Built from DebuggerCommandList.h only; lookups are by exact name.
#pragma once

#include "debug/commands/DebuggerDebugAttributes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::DebugConsole {

class Debugger;

// An argument text that does not convert to its parameter's type; what() is the reason.
class DebuggerArgumentError : public std::invalid_argument {
public:
    DebuggerArgumentError(std::size_t index, std::string_view typeName, const std::string& reason);
    // Zero-based position of the argument.
    std::size_t Index() const { return m_index; }
    std::string_view TypeName() const { return m_typeName; }

private:
    std::size_t m_index;
    std::string_view m_typeName;
};

struct DebuggerCommand {
    using Call = std::function<void(Debugger&)>;
    // Converts every argument text (throwing DebuggerArgumentError at the first that does not,
    // and std::invalid_argument for a wrong count) and returns the call itself, so that the
    // caller can answer before the command runs.
    using Binder = std::function<Call(std::span<const std::string_view> args)>;

    std::string_view name;
    std::optional<DebuggerButtonDebugAttribute> button;
    std::optional<DebuggerSelectDebugAttribute> select;
    std::optional<DebuggerCodeDebugAttribute> code;
    std::vector<std::string_view> parameterTypes;
    Binder bind;

    std::size_t Arity() const { return parameterTypes.size(); }
    void Invoke(Debugger& host, std::span<const std::string_view> args) const { bind(args)(host); }
};

class DebuggerCommandRegistry {
public:
    DebuggerCommandRegistry() = delete;

    // The host's commands in declaration order.
    static std::span<const DebuggerCommand> Commands();
    // The command of exactly that name in `commands`, or null.
    static const DebuggerCommand* Find(std::span<const DebuggerCommand> commands, std::string_view name);
    static const DebuggerCommand* Find(std::string_view name) { return Find(Commands(), name); }

    // The text of a whole number in the range of a 32-bit int, with an optional sign; anything
    // else (a trailing character, an overflow) throws std::invalid_argument with the reason.
    static std::int32_t ParseInt32(std::string_view text);
};

}  // namespace Quillborne::DebugConsole
