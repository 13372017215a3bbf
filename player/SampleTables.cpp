/*
 * Offers the player's table category to the loader by marking it with the table attribute.
 */
#include "player/SampleTables.h"

#include "services/tables/TableConfigAttribute.h"

namespace Quillborne::Player {

const Framework::AttributeLibrary& PlayerTableCategories()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program ends.
    static const Framework::AttributeLibrary library = [] {
        Framework::AttributeLibrary lib("Quillborne.Player");
        lib.Mark<ConstTableConfigCategory>(Framework::TableConfig::TableConfigAttribute());
        return lib;
    }();
    return library;
}

}  // namespace Quillborne::Player
