// A typed data record: the object of data class T, read from and written to the settings
// module under KeyName (T's full name followed by the alias).
#pragma once

#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/reflect/TypeName.h"
#include "services/json/JsonFields.h"
#include "services/records/AObjectDataRecord.h"
#include "services/records/IDataRecordManager.h"
#include "services/records/IObjectDataRecord.h"

#include <concepts>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

namespace Quillborne::Framework {

template <typename T>
concept ObjectDataRecordData = std::derived_from<T, IObjectDataRecord> && std::default_initializable<T> &&
                               std::copy_constructible<T> && Json::Registered<T>;

// Main thread only. A record is loaded before it is saved, reset or deleted (the others log
// and do nothing until then). A deleted record is not written again by SaveData (so the next
// automatic save of all records does not bring it back) until LoadData, ResetData or SetData.
template <ObjectDataRecordData T>
class ObjectDataRecord : public AObjectDataRecord {
public:
    ObjectDataRecord() = default;
    explicit ObjectDataRecord(std::string alias) : m_alias(std::move(alias)) {}

    void SetAliasKeyname(std::string alias) { m_alias = std::move(alias); }

    std::type_index DataType() const override { return typeid(T); }
    std::string KeyName() const override { return Engine::Reflect::FullName<T>() + m_alias; }

    T& Data() { return m_data; }
    const T& Data() const { return m_data; }
    void SetData(T data)
    {
        m_data = std::move(data);
        m_deleted = false;
    }

    // The stored object when the key exists; otherwise (and when the stored text cannot be
    // read as a T, which is logged) a new initialised object, put into the settings store.
    void LoadData() override
    {
        m_loaded = true;
        m_deleted = false;
        IDataRecordManager* mgr = Manager();
        const std::string key = KeyName();
        std::optional<T> stored;
        if (mgr != nullptr && mgr->HasKey(key)) {
            stored = mgr->GetObject<T>(key);
            if (!stored)
                Log::Error(Log::Format("The stored data record of {0} cannot be read; a new one replaces it.",
                                       Engine::Reflect::FullName<T>()));
        }
        if (stored) {
            m_data = std::move(*stored);
        } else {
            m_data = T();
            m_data.InitializeData();
            SaveData();
        }
        Finished();
    }

    void SaveData() override
    {
        if (m_deleted) return;
        if (IDataRecordManager* mgr = Manager()) mgr->SetObject(KeyName(), m_data);
    }

    void ResetData() override
    {
        m_data = T();
        m_data.InitializeData();
        Finished();
        m_deleted = false;
        SaveData();
    }

    // Removes the key; the object stays in memory as it is.
    void DeleteData() override
    {
        if (IDataRecordManager* mgr = Manager()) {
            mgr->DeleteKey(KeyName());
            m_deleted = true;
        }
    }

    void OnLoadDataFinish() override {}

protected:
    // The settings module, asked for afresh at each use once the record was loaded: a record
    // kept across a framework shutdown then reaches the new module, never the old one.
    IDataRecordManager* Manager() const
    {
        if (!m_loaded) {
            Log::Error(Log::Format("The data record of {0} is used before it was loaded.", Engine::Reflect::FullName<T>()));
            return nullptr;
        }
        IDataRecordManager* mgr = FrameworkBoot::DataRecord();
        if (mgr == nullptr) Log::Error("DataRecord manager is invalid.");
        return mgr;
    }

    std::string m_alias;

private:
    void Finished()
    {
        m_data.OnLoadDataFinish();
        OnLoadDataFinish();
    }

    T m_data{};
    bool m_loaded = false;
    bool m_deleted = false;
};

}  // namespace Quillborne::Framework
