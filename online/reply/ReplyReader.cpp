#include "online/reply/ReplyReader.h"

#include "platform/json/JsonReader.h"

#include <limits>
#include <optional>
#include <vector>

namespace Quillborne::AppComponent::Replies::Detail {
namespace {

std::string KindName(const Member& member)
{
    switch (member.kind) {
    case Kind::Int: return "int";
    case Kind::Long: return "long";
    case Kind::Bool: return "bool";
    case Kind::Text: return "text";
    case Kind::Record: return "record " + std::string(member.nested->name);
    case Kind::List: return "list of " + std::string(member.nested->name);
    }
    return "?";
}

bool IsBlank(std::string_view text)
{
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
    return true;
}

// The reader's handler. Records are filled as their members come. A value that does not fit
// its member does not stop the reading: it is kept as pending against that member, because a
// later repeat of the same key replaces it (the last one counts). A record that closes with a
// pending failure passes it up to the member that holds the record (for a list: the list's
// member); one left at the outermost object fails the read.
class Handler {
public:
    Handler(void* root, const RecordType& type) : m_root(root), m_rootType(&type) { m_frames.reserve(8); }

    const std::optional<std::string>& Failure() const { return m_failure; }

    bool null()
    {
        if (const Member* member = Direct()) {
            if (member->unset != nullptr)
                member->unset(Slot(*member));
            else
                Mismatch(*member, "null");
        }
        return Scalar("null");
    }

    bool boolean(bool value)
    {
        if (const Member* member = Direct()) {
            if (member->kind == Kind::Bool)
                *static_cast<bool*>(Slot(*member)) = value;
            else
                Mismatch(*member, "a bool");
        }
        return Scalar("a bool");
    }

    bool number_unsigned(std::uint64_t value)
    {
        if (const Member* member = Direct()) {
            if (member->kind == Kind::Int && value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                *static_cast<int*>(Slot(*member)) = static_cast<int>(value);
            else if (member->kind == Kind::Long && value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                *static_cast<std::int64_t*>(Slot(*member)) = static_cast<std::int64_t>(value);
            else
                Mismatch(*member, IsInteger(*member) ? "an integer out of range" : "a number");
        }
        return Scalar("a number");
    }

    bool number_integer(std::int64_t value)
    {
        if (const Member* member = Direct()) {
            if (member->kind == Kind::Int && value >= std::numeric_limits<int>::min())
                *static_cast<int*>(Slot(*member)) = static_cast<int>(value);
            else if (member->kind == Kind::Long)
                *static_cast<std::int64_t*>(Slot(*member)) = value;
            else
                Mismatch(*member, IsInteger(*member) ? "an integer out of range" : "a number");
        }
        return Scalar("a number");
    }

    bool number_float(double)
    {
        if (const Member* member = Direct())
            Mismatch(*member, IsInteger(*member) ? "a number with a fraction or an exponent, or out of range" : "a number");
        return Scalar("a number");
    }

    bool string(std::string& value)
    {
        if (const Member* member = Direct()) {
            if (member->kind == Kind::Text)
                *static_cast<std::optional<std::string>*>(Slot(*member)) = std::move(value);
            else
                Mismatch(*member, "a string");
        }
        return Scalar("a string");
    }

    bool key(std::string& name)
    {
        if (m_skip > 0) return true;
        Frame& frame = m_frames.back();
        frame.member = nullptr;
        const RecordType& type = *frame.type;
        for (std::size_t i = 0; i < type.count; ++i) {
            if (type.members[i].name == name) {
                frame.member = &type.members[i];
                // A repeat: the value that comes now replaces the earlier one, failure and all.
                if (!m_pending.empty()) Forgive(m_frames.size() - 1, frame.member);
                break;
            }
        }
        return true;
    }

    bool start_object()
    {
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        if (m_frames.empty()) {
            m_frames.push_back({m_root, m_rootType, nullptr, nullptr, 0});
            return true;
        }
        Frame& frame = m_frames.back();
        if (frame.list != nullptr) {
            void* element = frame.list->append(frame.record);
            ++frame.index;
            m_frames.push_back({element, frame.list->nested, nullptr, nullptr, 0});
            return true;
        }
        return OpenMember(frame.member, Kind::Record, "an object");
    }

    bool start_array()
    {
        if (m_skip > 0) {
            ++m_skip;
            return true;
        }
        if (m_frames.empty()) return Refuse("the reply is not a JSON object (it is an array)");
        Frame& frame = m_frames.back();
        if (frame.list != nullptr) {
            ++frame.index;
            ElementMismatch("an array");
            m_skip = 2;  // the inner array and the rest of the list
            return true;
        }
        return OpenMember(frame.member, Kind::List, "an array");
    }

    bool end_object() { return End(); }
    bool end_array() { return End(); }

private:
    struct Frame {
        void* record;              // the record being filled, or the list's vector
        const RecordType* type;    // the record's type, or the list's element type
        const Member* list;        // the list's member while this frame is a list
        const Member* member;      // record: the member whose value comes next (null: unknown)
        std::size_t index;         // list: elements met so far
    };

    struct Pending {
        std::size_t depth;  // the record frame the failing member belongs to
        const Member* member;
        std::string reason;
    };

    static bool IsInteger(const Member& member) { return member.kind == Kind::Int || member.kind == Kind::Long; }

    void* Slot(const Member& member) { return member.address(m_frames.back().record); }

    // The member that takes the scalar now coming, when it goes into a record member.
    const Member* Direct()
    {
        if (m_skip > 0 || m_frames.empty()) return nullptr;
        const Frame& frame = m_frames.back();
        if (frame.list != nullptr) return nullptr;
        return frame.member;
    }

    // An object or array opening as the value of a record member: a record or list member of
    // that kind gets a fresh value to fill; an unknown member is skipped, any other fails.
    bool OpenMember(const Member* member, Kind kind, const char* what)
    {
        if (member == nullptr) {
            m_skip = 1;
        } else if (member->kind == kind) {
            void* value = member->fresh(Slot(*member));
            m_frames.push_back({value, member->nested, kind == Kind::List ? member : nullptr, nullptr, 0});
        } else {
            Mismatch(*member, what);
            m_skip = 1;
        }
        return true;
    }

    // The bookkeeping of a scalar that Direct did not take: the whole text, or a list element.
    bool Scalar(const char* what)
    {
        if (m_skip > 0) return true;
        if (m_frames.empty()) return Refuse(std::string("the reply is not a JSON object (it is ") + what + ")");
        Frame& frame = m_frames.back();
        if (frame.list != nullptr) {
            ++frame.index;
            ElementMismatch(what);
            m_skip = 1;  // the rest of the list
        }
        return true;
    }

    bool End()
    {
        if (m_skip > 0) {
            --m_skip;
            return true;
        }
        const std::size_t depth = m_frames.size() - 1;
        const bool wasList = m_frames.back().list != nullptr;
        std::optional<std::string> failed;
        if (!wasList && !m_pending.empty()) failed = TakePending(depth);
        m_frames.pop_back();
        if (!failed) return true;
        if (m_frames.empty()) {
            m_failure = std::move(*failed);
            return true;
        }
        Frame& parent = m_frames.back();
        if (parent.list == nullptr) {
            m_pending.push_back({m_frames.size() - 1, parent.member, std::move(*failed)});
        } else {
            // One bad element fails the whole list: the list's member takes the failure and
            // the rest of the array is skipped.
            const Member* listMember = parent.list;
            m_frames.pop_back();
            m_pending.push_back({m_frames.size() - 1, listMember, std::move(*failed)});
            m_skip = 1;
        }
        return true;
    }

    // The first pending failure of the record frame at `depth`, removing all of that frame's.
    std::optional<std::string> TakePending(std::size_t depth)
    {
        std::optional<std::string> first;
        for (Pending& pending : m_pending)
            if (pending.depth == depth) {
                first = std::move(pending.reason);
                break;
            }
        if (first) std::erase_if(m_pending, [&](const Pending& pending) { return pending.depth == depth; });
        return first;
    }

    void Forgive(std::size_t depth, const Member* member)
    {
        std::erase_if(m_pending, [&](const Pending& pending) { return pending.depth == depth && pending.member == member; });
    }

    // The member path of the value now coming: "data.coin_brief.money_balance", "data[2].id".
    std::string Path() const
    {
        std::string path;
        for (const Frame& frame : m_frames) {
            if (frame.list != nullptr) {
                path += '[';
                path += std::to_string(frame.index - 1);
                path += ']';
            } else if (frame.member != nullptr) {
                if (!path.empty()) path += '.';
                path += frame.member->name;
            }
        }
        return path;
    }

    void Mismatch(const Member& member, const char* what)
    {
        m_pending.push_back({m_frames.size() - 1, &member, Path() + ": expected " + KindName(member) + ", got " + what});
    }

    // An element of the open list is not an object: the list's member fails.
    void ElementMismatch(const char* what)
    {
        const Member* listMember = m_frames.back().list;
        std::string reason = Path() + ": expected an object of " + KindName(*listMember) + ", got " + what;
        m_frames.pop_back();
        m_pending.push_back({m_frames.size() - 1, listMember, std::move(reason)});
    }

    bool Refuse(std::string reason)
    {
        m_failure = std::move(reason);
        return false;
    }

    void* m_root;
    const RecordType* m_rootType;
    std::vector<Frame> m_frames;
    std::vector<Pending> m_pending;
    std::optional<std::string> m_failure;
    int m_skip = 0;
};

}  // namespace

bool ReadRecord(std::string_view body, void* out, const RecordType& type, std::string& error)
{
    const auto fail = [&](const std::string& reason) {
        error = "reply " + std::string(type.name) + ": " + reason;
        return false;
    };
    if (IsBlank(body)) return fail("the reply is empty");
    Handler handler(out, type);
    Engine::Json::JsonReader reader(body);
    switch (reader.Read(handler, ReplyReader::MaxDepth)) {
    case Engine::Json::JsonReader::Status::NotJson: return fail("the reply is not JSON: " + reader.Failure());
    case Engine::Json::JsonReader::Status::TooDeep:
        return fail("the reply nests deeper than " + std::to_string(ReplyReader::MaxDepth) + " levels");
    case Engine::Json::JsonReader::Status::Stopped:
    case Engine::Json::JsonReader::Status::Done: break;
    }
    if (handler.Failure()) return fail(*handler.Failure());
    return true;
}

}  // namespace Quillborne::AppComponent::Replies::Detail
