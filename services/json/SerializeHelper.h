// Writes objects to files and reads them back in three forms: JSON (optionally AES-encrypted
// under the save-file key pair, the form of the save file), the binary object form and XML.
//
// Every write is atomic: the bytes go to a temporary file in the target's folder, are flushed
// to disk and renamed over the target, so a failed or interrupted write leaves the previous
// file whole. Such a failure is logged through Log::Error and the result is false. The files
// hold user data, so they are created readable and writable by their owner only (0600).
// Reading JSON never throws past a file that exists and opens: read, decryption and JSON
// failures are logged and give no object. The binary and XML readers pass their failures on,
// except DeserializeBinary(stream), which logs them.
// Main thread only: the encrypted forms use the shared cipher helper's key slot.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/reflect/TypeName.h"
#include "services/json/BinaryObjectFormat.h"
#include "services/json/JsonHelper.h"
#include "services/json/XmlObjectFormat.h"

#include <exception>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Quillborne::Framework {

class SerializeHelper {
public:
    SerializeHelper() = delete;

    // ---- JSON ----

    // False, touching no file, for an empty path or a missing object (an empty pointer or
    // optional), and, with the failure logged, when the object cannot be written as JSON or
    // encrypted, or the file cannot be written.
    template <typename T>
    static bool SerializeJson(const std::filesystem::path& path, const T& obj, bool encry)
    {
        if (path.empty() || IsMissing(obj)) return false;
        std::string text;
        try {
            text = JsonHelper::ToJson(obj);
        } catch (const std::exception& error) {
            LogFailure("SerializeJson", path.string(), error);
            return false;
        }
        std::string cipher;
        return SerializeJsonText(path, text, encry, cipher);
    }

    // The file side of SerializeJson for a JSON text already made: written as it is, or, when
    // `encry`, encrypted into `cipher` (replacing what it held) and written from there, so a
    // caller that saves often reuses one buffer. The same failures, logged the same way.
    static bool SerializeJsonText(const std::filesystem::path& path, std::string_view json, bool encry, std::string& cipher);

    // No object for an empty path, no file, an empty file or text, or (logged) a text that
    // cannot be read, decrypted or mapped to T. A file that exists but cannot be opened throws.
    template <typename T>
    static std::optional<T> DeserializeJson(const std::filesystem::path& path, bool encry)
    {
        auto stream = OpenIfExists(path);
        if (!stream) return std::nullopt;
        return ReadJson<T>(*stream, encry, path.string());
    }

    // Reads all of `stream` and closes it; no object for a missing stream.
    template <typename T>
    static std::optional<T> DeserializeJson(std::unique_ptr<std::istream> stream, bool encry)
    {
        if (!stream) return std::nullopt;
        return ReadJson<T>(*stream, encry, "a stream");
    }

    // The file at a relative path, found through FileManager::ReadSync (search folders, then the
    // package). No object for an empty path or no such file.
    template <typename T>
    static std::optional<T> DeserializeJsonRelativePath(std::string_view path, bool encry)
    {
        if (path.empty()) return std::nullopt;
        auto bytes = ReadRelative(path);
        if (!bytes) return std::nullopt;
        const std::string source(path);
        return Guarded<T>(source, [&] { return ParseText<T>(PlainText(std::move(*bytes), encry)); });
    }

    // DeserializeJson<T>(file_name, encry) stored in `data`; false, with `data` untouched, for no object.
    template <typename T>
    static bool DeserializeJson(T& data, const std::filesystem::path& file_name, bool encry)
    {
        auto read = DeserializeJson<T>(file_name, encry);
        if (!read) return false;
        data = std::move(*read);
        return true;
    }

    // ---- Binary object form (BinaryObjectFormat.h) ----

    // False for an empty path or a missing object; a failure to write the file is logged and
    // gives false. An object with no JSON form throws.
    template <typename T>
    static bool SerializeBinary(const std::filesystem::path& path, const T& obj)
    {
        if (path.empty() || IsMissing(obj)) return false;
        const auto value = JsonHelper::Parse(JsonHelper::ToJson(obj));
        return WriteFile(path, BinaryObjectFormat::Encode(Engine::Reflect::FullName<Held<T>>(), value), "SerializeBinary");
    }

    // One object from `stream`, which is closed afterwards; none for a missing stream, and
    // none, logged, for a bad record.
    static std::optional<BinaryObject> DeserializeBinary(std::unique_ptr<std::istream> stream);
    // None for an empty path or no file; a file that cannot be opened or read throws.
    static std::optional<BinaryObject> DeserializeBinary(const std::filesystem::path& path);

    // ---- XML form (XmlObjectFormat.h) ----

    // As SerializeBinary.
    template <typename T>
    static bool SerializeXML(const std::filesystem::path& path, const T& obj)
    {
        if (path.empty() || IsMissing(obj)) return false;
        const auto value = JsonHelper::Parse(JsonHelper::ToJson(obj));
        return WriteFile(path, XmlObjectFormat::ToXml(value), "SerializeXML");
    }

    // No object for an empty path; a missing file, a bad text or one that does not map to T throws.
    template <typename T>
    static std::optional<T> DeserializeXML(const std::filesystem::path& path)
    {
        if (path.empty()) return std::nullopt;
        return JsonHelper::FromJsonValue<T>(XmlObjectFormat::FromXml(ReadWholeFile(path)));
    }

private:
    template <typename T>
    struct HeldType {
        using type = T;
    };
    template <typename T>
    struct HeldType<std::optional<T>> {
        using type = T;
    };
    template <typename T>
    struct HeldType<std::unique_ptr<T>> {
        using type = T;
    };
    template <typename T>
    struct HeldType<std::shared_ptr<T>> {
        using type = T;
    };
    template <typename T>
    struct HeldType<T*> {
        using type = std::remove_cv_t<T>;
    };
    template <typename T>
    using Held = typename HeldType<T>::type;

    template <typename T>
    static bool IsMissing(const T& obj)
    {
        using namespace Json::Detail;
        if constexpr (std::is_pointer_v<T> || IsOptional<T>::value || IsUniquePtr<T>::value || IsSharedPtr<T>::value)
            return !obj;
        else
            return false;
    }

    template <typename T>
    static std::optional<T> ParseText(const std::string& text)
    {
        if (text.empty()) return std::nullopt;
        return JsonHelper::FromJson<T>(text);
    }

    template <typename T, typename Fn>
    static std::optional<T> Guarded(const std::string& source, Fn&& read)
    {
        try {
            return read();
        } catch (const std::exception& error) {
            LogFailure("DeserializeJson", source, error);
            return std::nullopt;
        }
    }

    template <typename T>
    static std::optional<T> ReadJson(std::istream& stream, bool encry, const std::string& source)
    {
        return Guarded<T>(source, [&] { return ParseText<T>(PlainText(ReadAll(stream), encry)); });
    }

    // The text of the save-file encryption into `out`; false with the failure logged.
    static bool Encrypted(std::string_view text, const std::string& source, std::string& out);
    // The JSON text of file bytes: decrypted when `encry`, as they are otherwise. Throws.
    static std::string PlainText(std::string bytes, bool encry);
    // All bytes to the end of the stream; 2^31 bytes or more, or a read error, throws.
    static std::string ReadAll(std::istream& stream);
    static std::string ReadWholeFile(const std::filesystem::path& path);
    static std::unique_ptr<std::istream> OpenIfExists(const std::filesystem::path& path);
    static std::optional<std::string> ReadRelative(std::string_view path);
    // The atomic write; false, logged, on failure.
    static bool WriteFile(const std::filesystem::path& path, std::string_view bytes, std::string_view operation);
    static void LogFailure(std::string_view operation, const std::string& source, const std::exception& error);
};

}  // namespace Quillborne::Framework
