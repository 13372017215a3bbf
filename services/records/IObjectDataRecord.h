// What a data record's data class provides: its first values, and a step after every load.
#pragma once

namespace Quillborne::Framework {

class IObjectDataRecord {
public:
    virtual ~IObjectDataRecord() = default;

    // Fills a new object with its first values (a record that was never stored).
    virtual void InitializeData() = 0;
    // Called after every load or reset.
    virtual void OnLoadDataFinish() = 0;
};

}  // namespace Quillborne::Framework
