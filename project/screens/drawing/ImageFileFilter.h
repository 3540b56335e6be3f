#pragma once

#include <string_view>

namespace pm {

// The picture files a screen's style, a theme and a billboard can show, as
// the file dialogs offer them: every kind together, each kind, all files.
inline constexpr std::string_view kGraphicFilePatterns =
    "*.apm; *.bmp; *.emf; *.gif; *.jpg; *.pcd; *.pcx; *.png; *.psd; *.tga; *.tif; *.wmf";
inline constexpr std::string_view kGraphicFilesFilter =
    "All Graphic Files|*.apm; *.bmp; *.emf; *.gif; *.jpg; *.pcd; *.pcx; *.png; *.psd; *.tga; "
    "*.tif; *.wmf|Aldus Placeable Metafile (*.apm)|*.apm|Microsoft Bitmap (*.bmp)|*.bmp|"
    "Windows Enhanced Metafile (*.emf)|*.emf|Graphics Interchange Format (*.gif)|*.gif|"
    "JPG Images (*.jpg;*.jpeg)|*.jpg; *.jpeg|Photo-CD (*.pcd)|*.pcd|"
    "ZSoft Paintbrush (*.pcx)|*.pcx|Portable Network Graphics (*.png)|*.png|"
    "Adobe Photoshop (*.psd)|*.psd|Truevision (*.tga)|*.tga|"
    "Aldus Corporation format TIFF (*.tif)|*.tif|Windows Metafile (*.wmf)|*.wmf|"
    "All Files (*.*)|*.*||";

} // namespace pm
