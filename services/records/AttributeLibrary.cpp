// The framework's own table of attributed classes.
#include "services/records/AttributeLibrary.h"

namespace Quillborne::Framework {

const AttributeLibrary& AttributeLibrary::Framework()
{
    // The framework's services that mark classes (table categories, say) list them here.
    static const AttributeLibrary library("Quillborne.Framework");
    return library;
}

}  // namespace Quillborne::Framework
