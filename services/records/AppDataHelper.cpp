// The application's data records: discovery through the attribute registry and the
// whole-table operations.
#include "services/records/AppDataHelper.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "services/records/AppDataAttribute.h"
#include "services/records/AttributeManager.h"

#include <algorithm>
#include <string>

namespace Quillborne::Framework {

// Keeps a table of data records, built from the classes listed under AppDataAttribute, and runs
// save, reset and delete over all of it. LoadDatas has to come first, since the whole-table calls
// do nothing on an empty table and lookups give null. Each record loads itself before it is filed
// under its data class.
void AppDataHelper::LoadDatas()
{
    allData.clear();
    for (const auto& type : AttributeManager::Instance().GetTypes<AppDataAttribute>()) {
        if (!type->Carries<AppDataAttribute>()) continue;
        std::shared_ptr<AObjectDataRecord> record = type->Create<AObjectDataRecord>();
        // Create also gives null for an abstract class or one without a parameterless constructor,
        // so those end here too.
        if (!record)
            throw QuillborneFrameworkException("class: " + std::string(type->Name()) + " not inherit from AObjectDataRecord");
        record->LoadData();
        const std::type_index dataType = record->DataType();
        // Searched only after LoadData has returned: a hook that changed the table would leave an
        // earlier iterator dangling.
        const auto filed = std::find_if(allData.begin(), allData.end(), [&](const auto& entry) { return entry.first == dataType; });
        if (filed != allData.end())
            filed->second = std::move(record);
        else
            allData.emplace_back(dataType, std::move(record));
    }
}

template <typename Fn>
void AppDataHelper::ForEach(Fn&& fn)
{
    // A copy: a record's hook may load the table again.
    const auto records = Records();
    for (const auto& record : records) fn(*record);
}

void AppDataHelper::SaveDatas()
{
    ForEach([](AObjectDataRecord& record) { record.SaveData(); });
}

void AppDataHelper::ResetDatas()
{
    ForEach([](AObjectDataRecord& record) { record.ResetData(); });
}

void AppDataHelper::DeleteDatas()
{
    ForEach([](AObjectDataRecord& record) { record.DeleteData(); });
}

std::shared_ptr<AObjectDataRecord> AppDataHelper::GetController(std::type_index type) const
{
    // Matches the exact type only; a record filed under a derived data class is not found through
    // its base.
    const auto filed = std::find_if(allData.begin(), allData.end(), [&](const auto& entry) { return entry.first == type; });
    return filed != allData.end() ? filed->second : nullptr;
}

std::vector<std::shared_ptr<AObjectDataRecord>> AppDataHelper::Records() const
{
    std::vector<std::shared_ptr<AObjectDataRecord>> records;
    records.reserve(allData.size());
    for (const auto& entry : allData) records.push_back(entry.second);
    return records;
}

}  // namespace Quillborne::Framework
