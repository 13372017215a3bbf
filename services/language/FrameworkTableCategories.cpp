// The framework's own table categories: the language table.
#include "services/tables/FrameworkTableCategories.h"

#include "services/language/LanguageTableConfigCategory.h"
#include "services/tables/TableConfigAttribute.h"

namespace Quillborne::Framework::TableConfig {

// Builds the library on the first call, marking LanguageTableConfigCategory with a default
// TableConfigAttribute, and returns a reference to that same static object on later calls.
const AttributeLibrary& FrameworkTableCategories()
{
    static const AttributeLibrary library = [] {
        AttributeLibrary lib("Quillborne.Framework");
        lib.Mark<LanguageTableConfigCategory>(TableConfigAttribute());
        return lib;
    }();
    return library;
}

}  // namespace Quillborne::Framework::TableConfig
