// Names of the table loader's stages, for messages.
#include "services/tables/TableConfigEvents.h"

namespace Quillborne::Framework {

// Gives each load stage its text, which the table loader puts before its failure messages; a value
// outside the enumerators falls past the switch and reads as "Unknown".
const char* ToString(TableLoadStage stage)
{
    switch (stage) {
    case TableLoadStage::InitLoad: return "InitLoad";
    case TableLoadStage::PreRead: return "PreRead";
    case TableLoadStage::DelayRead: return "DelayRead";
    case TableLoadStage::LanguageTableRead: return "LanguageTableRead";
    case TableLoadStage::LanguageRelatedRead: return "LanguageRelatedRead";
    case TableLoadStage::SingleLoad: return "SingleLoad";
    }
    return "Unknown";
}

}  // namespace Quillborne::Framework
