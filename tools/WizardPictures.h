#pragma once

#include <string>

namespace pm::tools {

// The side pictures of the wizards, drawn here so that the data folder needs
// no image kept in the sources: "Data/projw.jpi" (the new-project wizard),
// "Data/pw.jpi" (the publish wizard) and "Data/aw.jpi" (the action wizard),
// each a 24-bit JPEG picture. False, with the reason on standard error, when
// one cannot be written.
bool writeWizardPictures(const std::string &dataFolder);

// One picture's JPEG bytes: 0 the new-project wizard's, 1 the publish
// wizard's, 2 the action wizard's.
std::string wizardPictureJpeg(int which);

} // namespace pm::tools
