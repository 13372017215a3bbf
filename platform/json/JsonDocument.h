// A document (an nlohmann value, plain or member-ordered) built from the JSON reader's calls: the
// one way a text becomes a document. A member named twice keeps its first place and its last
// value. Building is iterative, like the reading.
#pragma once

#include "platform/json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Json {

template <typename Document>
class JsonDocument {
public:
    // The document of `text`; none when it is not JSON (`why` then says why) or nests deeper
    // than `maxDepth` (`why` left empty).
    static std::optional<Document> Read(std::string_view text, std::string* why = nullptr, int maxDepth = JsonReader::NoDepthCap)
    {
        JsonDocument builder;
        JsonReader reader(text);
        const JsonReader::Status status = reader.Read(builder, maxDepth);
        if (status != JsonReader::Status::Done) {
            if (why != nullptr) *why = reader.Failure();
            return std::nullopt;
        }
        return std::move(builder.m_root);
    }

    bool null() { return Put(Document(nullptr)); }
    bool boolean(bool value) { return Put(Document(value)); }
    bool number_integer(std::int64_t value) { return Put(Document(value)); }
    bool number_unsigned(std::uint64_t value) { return Put(Document(value)); }
    bool number_float(double value) { return Put(Document(value)); }
    bool string(std::string& value) { return Put(Document(std::move(value))); }
    bool key(std::string& name)
    {
        m_key = std::move(name);
        return true;
    }
    bool start_object() { return Open(Document::object()); }
    bool start_array() { return Open(Document::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

private:
    JsonDocument() = default;

    // Where a new value goes: the root, the end of the open array, or the member last named.
    Document* Place(Document&& value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Document& top = *m_open.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        Document& slot = top[m_key];
        slot = std::move(value);
        return &slot;
    }
    bool Put(Document&& value)
    {
        Place(std::move(value));
        return true;
    }
    bool Open(Document&& container)
    {
        m_open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close()
    {
        m_open.pop_back();
        return true;
    }

    Document m_root;
    std::vector<Document*> m_open;
    std::string m_key;
};

// Built once, in JsonDocument.cpp, for the two document kinds.
extern template class JsonDocument<nlohmann::json>;
extern template class JsonDocument<nlohmann::ordered_json>;

// The document of `text`; a discarded value (is_discarded()) when it is not JSON.
nlohmann::json ReadDocument(std::string_view text);

}  // namespace Engine::Json
