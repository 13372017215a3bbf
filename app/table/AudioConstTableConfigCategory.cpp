/*
 * Chains the two build steps that follow the reading of the audio constant rows.
 */
#include "app/table/AudioConstTableConfigCategory.h"

namespace Quillborne::App {

void AudioConstTableConfigCategory::EndInit()
{
    // Must come first: InitArrays looks each name up in the map filled here.
    ConstArrayCategory::EndInit();
    InitArrays<AudioConstType>();
}

}  // namespace Quillborne::App
