#pragma once

#include "document/ProjectContent.h"

#include "foundation/fonts/CBWTTFManager.h"
#include "project/resources/CImageInfoList.h"
#include "screens/model/languages/CPMRLanguageFile.h"

#include <string>
#include <vector>

class CBuildConfig;

namespace pm {

// What the build takes from the designer besides the project.
struct BuildEnvironment
{
    // Faces no setup carries: the preferences' and any the caller adds.
    std::vector<std::string> excludedFonts;
};

// What the steps make for the setup.
struct BuildOutputs
{
    // Full paths of the primer files, action plugins and their support files
    // that go into the setup's header part.
    std::vector<std::string> headerFiles;
    // Names (without folder) of the setup and of each segment, in the order
    // written.
    std::vector<std::string> createdFiles;
    // Host paths of the converted image files, which the writer adds to the
    // setup's header files.
    std::vector<std::string> convertedImages;
    // The images the screens and background windows show.
    CImageInfoList images;
    // The fonts the setup carries.
    CBWTTFManager fonts;
    // The setup's message tables, the default language first.
    CPMRLanguageFileList setupLanguages;
};

// Everything one build works on: its own copy of the project, the chosen
// configuration, what it takes from the designer, and what it makes.
struct BuildContext
{
    // The build copy: read from the document's binary image, changed by the
    // steps at will.
    ProjectContent project;
    // The configuration chosen for the build (not owned); none: the steps
    // that need one answer so.
    CBuildConfig *config = nullptr;
    BuildEnvironment environment;
    BuildOutputs outputs;

    // Empties the project copy, the images and the message tables; the fonts
    // and the lists of files stay as they are.
    void Clear();
};

} // namespace pm
