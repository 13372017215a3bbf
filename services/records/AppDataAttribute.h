// The mark of an application data record class: AppDataHelper creates and loads one record
// of every class that carries it.
#pragma once

#include "services/records/BaseAttribute.h"

namespace Quillborne::Framework {

class AObjectDataRecord;

class AppDataAttribute final : public Attribute<AppDataAttribute> {
public:
    // The classes it marks are created as data records.
    using Target = AObjectDataRecord;
};

}  // namespace Quillborne::Framework
