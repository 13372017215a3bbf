/*
 * Joins the enum's full name and the rejected text into one sentence, so "Foo" gives "Requested
 * value 'Foo' was not found in Quillborne.App.ConstType."
 */
#include "app/table/EnumNames.h"

namespace Quillborne::App {

std::string EnumNameNotFoundMessage(std::string_view enumTypeName, std::string_view name)
{
    std::string message = "Requested value '";
    message += name;
    message += "' was not found in ";
    message += enumTypeName;
    message += '.';
    return message;
}

}  // namespace Quillborne::App
