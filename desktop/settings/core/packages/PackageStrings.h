#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"
#include "project/files/CPMRPackage.h"

#include <string>
#include <string_view>

class CXmlDocument;

// The strings of one language of a package, exported to an XML file for a
// translator and imported back: the root "ExportedPackageData" holds the
// package's "PackageID" and the language's "PMR70Messages".
inline constexpr std::string_view kExportedPackageDataRoot = "ExportedPackageData";

// The name proposed for an export: the package ID, "_", the language's name, ".xml".
std::string ExportedStringsFileName(const CPMRPackage &package, const CPMRLanguageFile &table);
// Where exports go when none was made yet: "Exported Package Strings" in the
// projects folder.
pm::HostPath DefaultExportedStringsFolder(const pm::HostPath &projectsFolder);

// The file's text (declared "iso-8859-1", as the program's other XML files).
std::string WritePackageStrings(const CPMRPackage &package, const CPMRLanguageFile &table);

enum class ExportOutcome { Saved, Declined, Failed };

// Writes the strings to `path` and tells the author how it went
// (pm::userInteraction). The old file stays as it was until the new one is
// complete; a read-only file is replaced only when the author agrees.
ExportOutcome ExportPackageStrings(const CPMRPackage &package, const CPMRLanguageFile &table,
                                   std::string_view path);

// What an exported file holds.
struct ImportedPackageStrings
{
    // The root is "ExportedPackageData" (else its PackageID is not asked for).
    bool exported = false;
    std::string packageId;
    CPMRLanguageFile messages;
};

// Reads a loaded file: its root's "PMR70Messages" child, and its "PackageID"
// when the root is "ExportedPackageData". The file comes from anywhere: a
// document without such a child gives an error and no messages (the root and
// its PackageID are still told).
pm::Status ReadPackageStrings(CXmlDocument &doc, ImportedPackageStrings &strings);

// Gives each message of the package's table for the strings' language the
// text of the same id; ids the table lacks are left out, nothing is added.
// An error when the package has no table for that language.
pm::Status ApplyPackageStrings(CPMRPackage &package, const CPMRLanguageFile &strings);

enum class ImportOutcome { Imported, Declined, Failed };

// The whole import of a file into the package, with the program's messages
// and the "Wrong Package ID" question (pm::userInteraction). The package is
// unchanged unless the outcome is Imported.
ImportOutcome ImportPackageStrings(CPMRPackage &package, std::string_view path);
