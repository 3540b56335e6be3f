/*
 * Empties the project copy and some outputs; config, environment, headerFiles, createdFiles and
 * fonts survive.
 */
#include "builder/pipeline/BuildContext.h"

namespace pm {

void BuildContext::Clear()
{
    project.Clear();
    outputs.setupLanguages.clear();
    outputs.images.RemoveAll();
    outputs.convertedImages.clear();
}

} // namespace pm
