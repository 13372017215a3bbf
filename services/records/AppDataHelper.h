// Creates, loads, saves, resets and deletes the application's data records: one record of
// every class that the attribute registry lists under AppDataAttribute.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "services/records/AObjectDataRecord.h"

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace Quillborne::Framework {

// Main thread only. Records are shared: a controller fetched before the next LoadDatas stays
// valid (it is simply no longer the registered one).
class AppDataHelper final : public Singleton<AppDataHelper> {
public:
    // Empties the table, then creates and loads one record of every registered class, in the
    // registry's order, filed by its data class (a later record of one data class replaces
    // the earlier one in place). A class that is no data record throws
    // "class: <name> not inherit from AObjectDataRecord"; the records made before it stay.
    void LoadDatas();
    void SaveDatas();
    void ResetDatas();
    void DeleteDatas();

    // The record filed under the data class; null when none is.
    std::shared_ptr<AObjectDataRecord> GetController(std::type_index type) const;

    // The record filed for the data class E, as the record class H; null when there is none
    // or it is no H.
    template <typename H, typename E>
    static std::shared_ptr<H> GetController()
    {
        return std::dynamic_pointer_cast<H>(Instance().GetController(typeid(E)));
    }

    // The records in filing order.
    std::vector<std::shared_ptr<AObjectDataRecord>> Records() const;

private:
    friend class Singleton<AppDataHelper>;
    AppDataHelper() = default;

    template <typename Fn>
    void ForEach(Fn&& fn);

    std::vector<std::pair<std::type_index, std::shared_ptr<AObjectDataRecord>>> allData;
};

}  // namespace Quillborne::Framework
