// The app's nine table categories, for the attribute registry (AttributeManager::Add): the
// table loader creates one of each, and finds each table's text by its row class's name.
#pragma once

#include "services/records/AttributeLibrary.h"

namespace Quillborne::App {

const Framework::AttributeLibrary& AppTableCategories();

}  // namespace Quillborne::App
