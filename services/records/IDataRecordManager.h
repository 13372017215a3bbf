// The interface of the settings module: named settings over a replaceable backend (the save
// file by default, or the engine's preference store).
#pragma once

#include "services/crypto/NullableText.h"
#include "services/json/JsonHelper.h"
#include "services/records/IDataRecordHelper.h"
#include "services/records/ObjectSetting.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Quillborne::Framework {

// A name that is empty or missing is logged as "Setting name is invalid."; an empty one then
// goes to the backend like any other, a missing one does not (getters give their defaults,
// the rest do nothing), so no setting is ever stored without a name.
class IDataRecordManager {
public:
    virtual ~IDataRecordManager() = default;

    // A missing helper is logged as "Setting helper is invalid." and the module holds none.
    virtual void SetDataRecordHelper(std::unique_ptr<DataRecord::IDataRecordHelper> settingHelper) = 0;

    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual bool HasKey(NullableText settingName) = 0;
    virtual void DeleteKey(NullableText settingName) = 0;
    virtual void DeleteAll() = 0;
    virtual bool GetBool(NullableText settingName) = 0;
    virtual bool GetBool(NullableText settingName, bool defaultValue) = 0;
    virtual void SetBool(NullableText settingName, bool value) = 0;
    virtual int GetInt(NullableText settingName) = 0;
    virtual int GetInt(NullableText settingName, int defaultValue) = 0;
    virtual void SetInt(NullableText settingName, int value) = 0;
    virtual float GetFloat(NullableText settingName) = 0;
    virtual float GetFloat(NullableText settingName, float defaultValue) = 0;
    virtual void SetFloat(NullableText settingName, float value) = 0;
    virtual std::string GetString(NullableText settingName) = 0;
    virtual std::string GetString(NullableText settingName, std::string_view defaultValue) = 0;
    virtual void SetString(NullableText settingName, std::string_view value) = 0;

    template <typename T>
    std::optional<T> GetObject(NullableText settingName)
    {
        return DataRecord::Detail::ReadObjectSetting<T>(GetObjectText(settingName));
    }
    template <typename T>
    T GetObject(NullableText settingName, T defaultObj)
    {
        std::optional<T> stored = GetObject<T>(settingName);
        return stored ? std::move(*stored) : std::move(defaultObj);
    }
    template <typename T>
    void SetObject(NullableText settingName, const T& obj)
    {
        SetObjectText(settingName, JsonHelper::ToJson(obj));
    }
    void SetObject(NullableText settingName, const nlohmann::ordered_json& obj)
    {
        SetObjectText(settingName, JsonHelper::ToJson(obj));
    }

    virtual std::optional<std::string> GetObjectText(NullableText settingName) = 0;
    virtual void SetObjectText(NullableText settingName, std::string json) = 0;
};

}  // namespace Quillborne::Framework
