/*
 * Builds the library that marks the app's table category classes with the table attribute, and
 * hands out the same instance on every call. The list is kept by hand: the types are named one by
 * one, so nothing is found by scanning.
 */
#include "app/table/AppTableCategories.h"

#include "app/table/AdPlacementTableConfigCategory.h"
#include "app/table/AudioConstTableConfigCategory.h"
#include "app/table/BlockTableConfigCategory.h"
#include "app/table/BlockThemeTableConfigCategory.h"
#include "app/table/BoomTableConfigCategory.h"
#include "app/table/ConstTableConfigCategory.h"
#include "app/table/EntityTableConfigCategory.h"
#include "app/table/LevelTableConfigCategory.h"
#include "app/table/SensorDataTableConfigCategory.h"
#include "services/tables/TableConfigAttribute.h"

namespace Quillborne::App {

const Framework::AttributeLibrary& AppTableCategories()
{
    using Framework::TableConfig::TableConfigAttribute;
    // The lambda runs once, on the first call, and C++ makes concurrent first callers wait for it.
    // The static keeps the returned reference valid after the function returns.
    static const Framework::AttributeLibrary library = [] {
        Framework::AttributeLibrary lib("Quillborne.App");
        // A new category needs its header included above and a line of its own here; without the
        // line it is not in this library.
        lib.Mark<LevelTableConfigCategory>(TableConfigAttribute());
        lib.Mark<SensorDataTableConfigCategory>(TableConfigAttribute());
        lib.Mark<AdPlacementTableConfigCategory>(TableConfigAttribute());
        lib.Mark<AudioConstTableConfigCategory>(TableConfigAttribute());
        lib.Mark<BlockTableConfigCategory>(TableConfigAttribute());
        lib.Mark<BlockThemeTableConfigCategory>(TableConfigAttribute());
        lib.Mark<BoomTableConfigCategory>(TableConfigAttribute());
        lib.Mark<ConstTableConfigCategory>(TableConfigAttribute());
        lib.Mark<EntityTableConfigCategory>(TableConfigAttribute());
        return lib;
    }();
    return library;
}

}  // namespace Quillborne::App
