// The mark of a table category class: the table loader creates one category of every class
// that carries it.
#pragma once

#include "services/records/BaseAttribute.h"

namespace Quillborne::Framework::TableConfig {

template <typename T>
class ATableConfigCategory;

class TableConfigAttribute final : public Attribute<TableConfigAttribute> {
public:
    // The classes it marks are created as categories.
    using Target = ATableConfigCategory<void>;
};

}  // namespace Quillborne::Framework::TableConfig
