#pragma once

namespace pm {

// The change bit of each part of the project's content: an edit names the
// parts it touches, and the document's change mask (DocumentChanges.h) tells
// its windows with the same bits. The bits left out (0 to 2, 5 to 8) are the
// document's own.
inline constexpr unsigned ArchiveFilesChanged = 1u << 3;      // the "Archive" list
inline constexpr unsigned ExternalFilesChanged = 1u << 4;     // the "External" list
// Events, modules, requirements, window, theme, plugins.
inline constexpr unsigned ProjectDataChanged = 1u << 9;
inline constexpr unsigned BeforeScreensChanged = 1u << 10;    // the screens before installing
// The screens while installing and their settings.
inline constexpr unsigned WhileInstallingChanged = 1u << 11;
inline constexpr unsigned AfterScreensChanged = 1u << 12;     // the screens after installing
inline constexpr unsigned PackagesChanged = 1u << 13;         // the packages
inline constexpr unsigned UninstallChanged = 1u << 14;        // the uninstall settings, events and screens
inline constexpr unsigned SessionVariablesChanged = 1u << 15; // the session variables
inline constexpr unsigned GlobalScriptsChanged = 1u << 16;    // the global script files
inline constexpr unsigned BuildConfigsChanged = 1u << 17;     // the build configurations
inline constexpr unsigned LanguagesChanged = 1u << 18;        // the project's languages
// Every part of the project's content.
inline constexpr unsigned AllProjectParts =
    ArchiveFilesChanged | ExternalFilesChanged | ProjectDataChanged | BeforeScreensChanged
    | WhileInstallingChanged | AfterScreensChanged | PackagesChanged | UninstallChanged
    | SessionVariablesChanged | GlobalScriptsChanged | BuildConfigsChanged | LanguagesChanged;

} // namespace pm
