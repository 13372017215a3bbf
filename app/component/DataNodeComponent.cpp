/*
 * Supplies one lasting empty pointer, so lookups without a module can return a reference.
 */
#include "app/component/DataNodeComponent.h"

namespace Quillborne::AppComponent {

const std::shared_ptr<Framework::Variable>& DataNodeComponent::NoData()
{
    static const std::shared_ptr<Variable> none;
    return none;
}

}  // namespace Quillborne::AppComponent
