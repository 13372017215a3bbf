// The backend of the settings store: named booleans, ints, floats, texts and whole objects
// (JSON texts in the text kind), kept wherever the helper keeps them.
#pragma once

#include "services/json/JsonHelper.h"
#include "services/records/ObjectSetting.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Quillborne::Framework::DataRecord {

// An empty name is an ordinary name here; the settings module never passes a missing one.
class IDataRecordHelper {
public:
    virtual ~IDataRecordHelper() = default;

    virtual bool Load() = 0;
    // False when the settings could not be written.
    virtual bool Save() = 0;
    virtual bool HasKey(std::string_view settingName) = 0;
    virtual void DeleteKey(std::string_view settingName) = 0;
    virtual void DeleteAll() = 0;
    // Without a default a missing setting reads as false, 0, 0.0 or the empty text.
    virtual bool GetBool(std::string_view settingName) = 0;
    virtual bool GetBool(std::string_view settingName, bool defaultValue) = 0;
    virtual void SetBool(std::string_view settingName, bool value) = 0;
    virtual int GetInt(std::string_view settingName) = 0;
    virtual int GetInt(std::string_view settingName, int defaultValue) = 0;
    virtual void SetInt(std::string_view settingName, int value) = 0;
    virtual float GetFloat(std::string_view settingName) = 0;
    virtual float GetFloat(std::string_view settingName, float defaultValue) = 0;
    virtual void SetFloat(std::string_view settingName, float value) = 0;
    virtual std::string GetString(std::string_view settingName) = 0;
    virtual std::string GetString(std::string_view settingName, std::string_view defaultValue) = 0;
    virtual void SetString(std::string_view settingName, std::string_view value) = 0;

    // The object stored under the name; none when it holds no text, or a text that is no T.
    template <typename T>
    std::optional<T> GetObject(std::string_view settingName)
    {
        return Detail::ReadObjectSetting<T>(GetObjectText(settingName));
    }
    // The object stored under the name, else `defaultObj`.
    template <typename T>
    T GetObject(std::string_view settingName, T defaultObj)
    {
        std::optional<T> stored = GetObject<T>(settingName);
        return stored ? std::move(*stored) : std::move(defaultObj);
    }
    template <typename T>
    void SetObject(std::string_view settingName, const T& obj)
    {
        SetObjectText(settingName, JsonHelper::ToJson(obj));
    }
    // An object known only at run time, as a dynamic JSON value.
    void SetObject(std::string_view settingName, const nlohmann::ordered_json& obj)
    {
        SetObjectText(settingName, JsonHelper::ToJson(obj));
    }

    // The text the name holds in the text kind; none when it holds none.
    virtual std::optional<std::string> GetObjectText(std::string_view settingName) = 0;
    virtual void SetObjectText(std::string_view settingName, std::string json) = 0;
};

}  // namespace Quillborne::Framework::DataRecord
