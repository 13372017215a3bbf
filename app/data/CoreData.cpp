/*
 * Sets a new record's money fields and leaves the consent flag at the false it was constructed
 * with.
 */
#include "app/data/CoreData.h"

namespace Quillborne::App {

void CoreData::InitializeData()
{
    playerMoney = 100;
    playerMoneyConsume = 0;
}

}  // namespace Quillborne::App
