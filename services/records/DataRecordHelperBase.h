// The common base of the settings backends: every operation of IDataRecordHelper left to the
// backend, and no state of its own.
#pragma once

#include "services/records/IDataRecordHelper.h"

namespace Quillborne::Framework::DataRecord {

class DataRecordHelperBase : public IDataRecordHelper {
public:
    ~DataRecordHelperBase() override = default;

protected:
    DataRecordHelperBase() = default;
};

}  // namespace Quillborne::Framework::DataRecord
