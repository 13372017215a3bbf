// The untyped face of a data record: one persistent application object kept in the settings
// store as a JSON text under a key derived from its data class.
#pragma once

#include <string>
#include <typeindex>

namespace Quillborne::Framework {

class AObjectDataRecord {
public:
    virtual ~AObjectDataRecord() = default;

    // The data class.
    virtual std::type_index DataType() const = 0;
    // The data class's full name followed by the record's alias.
    virtual std::string KeyName() const = 0;
    virtual void LoadData() = 0;
    virtual void SaveData() = 0;
    virtual void ResetData() = 0;
    virtual void DeleteData() = 0;
    // Called after every load and reset; record classes override it.
    virtual void OnLoadDataFinish() {}

protected:
    AObjectDataRecord() = default;
};

}  // namespace Quillborne::Framework
