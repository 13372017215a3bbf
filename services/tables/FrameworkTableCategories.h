// The framework's own table categories (the language table's), added to the attribute registry
// before each discovery so that they are found beside the application's.
#pragma once

#include "services/records/AttributeLibrary.h"

namespace Quillborne::Framework::TableConfig {

// Defined beside the categories it lists.
const AttributeLibrary& FrameworkTableCategories();

}  // namespace Quillborne::Framework::TableConfig
