#pragma once

// The build engine's result codes, each with the text it is reported with
// ("%s" stands for the file, folder or detail the text names). 0 is a
// finished step or build. 1000 is a cancel; 1xxx internal and input, 2xxx
// project content and compression, 3xxx output, archive and script, 4xxx
// stamping, compressing and signing tools; 7xxx are warnings, which never end
// a build. A few values are shared by two reports of different steps; each
// has its own name here.
namespace pm::build_codes {

// Cancel and internal faults.
constexpr int kBuildCancelled = 1000;           // "Build cancelled by user"
// "Failed to create the temporary build folder in %s (%s)"
constexpr int kTempBuildFolderFailed = 1001;
constexpr int kInvalidInternalPointer = 1010;   // "Error invalide internal pointer"

// Input of the build: configuration, constants, plugins.
constexpr int kGlobalIncludeLoadFailed = 1022;  // "Failed to load global include file: %s"
// "Could not locate constants file: %s", or for a file that is there but
// cannot be read, "Could not read constants file: %s (%s)".
constexpr int kConstantsFileNotFound = 1023;
// "Output folder cannot be empty." / "Output folder does not exist and cannot
// be created."
constexpr int kOutputFolderInvalid = 1024;
// "Setup file name cannot be empty." / "... must be at least 5 characters." /
// "... must have the .exe file extension." / "The setup filename '%s' contains
// one or more of the following invalid characters: ..."
constexpr int kSetupFileNameInvalid = 1025;
// "Could not find unattended build constants file: %s"
constexpr int kUnattendedConstantsNotFound = 1026;
// "Could not read build constants file: %s", with " (%s)" when the file is no
// regular file or cannot be looked at
constexpr int kBuildConstantsReadFailed = 1027;
// "Plugin support file: \"%s\" not found." (" not found (%s)." when it is
// reached through another user's link, the refusal given)
constexpr int kPluginSupportFileNotFound = 1033;
// "Could not read plugin support file list: %s (%s)" (a plugin's ".deps" that
// is there but cannot be read)
constexpr int kPluginSupportListUnreadable = 1033;
// "Plugin support file: \"%s\" of plugin \"%s\" leads outside the plugin's
// folder." (a name of its support-file list that is absolute, on a Windows
// drive, climbs out with "..", or passes a link that leads out) and "Plugin
// support file list: \"%s\" of plugin \"%s\" leads outside the plugin's
// folder." (the list itself a link that leads out: it is not read)
constexpr int kPluginSupportFileOutside = 1033;

// Project content.
// "Run before build program \"%s\" does not exist." / "Run before build
// program \"%s\" ..." when it cannot be started
constexpr int kBeforeBuildProgramFailed = 2001;
// The same for the "Run after build program".
constexpr int kAfterBuildProgramFailed = 2002;
// "There are no language files included in the project."
constexpr int kNoLanguageFiles = 2040;
// "Primer file not found: %s", with " (%s)" when it is reached through
// another user's link (the refusal)
constexpr int kPrimerFileNotFound = 2050;
// "File missing: %s" (an archive file) / "Could not read folder: %s (%s)" (a
// folder an archive list's folder reference takes files from) / "Could not
// follow link: %s (%s)" (a link in such a folder this user may not follow)
constexpr int kArchiveFileMissing = 2051;
// "File missing: %s" (an external file) / "Could not read file: %s" / "Could
// not read folder: %s (%s)" / "Could not follow link: %s (%s)" (as 2051, for
// the external files)
constexpr int kExternalFileMissing = 2052;
constexpr int kImageFileNotFound = 2053;        // "Image file not found (screen: %s): %s"
// "Background image was not found: %s" / "Uninstall Background image was not
// found: %s"
constexpr int kBackgroundImageNotFound = 2054;
constexpr int kImageConversionFailed = 2057;    // "Error saving converted image: %s :: %s"
// "There is no default language specified for the project."
constexpr int kNoDefaultLanguage = 2080;
// "Default language \"%s\" does not have a messages file specified."
constexpr int kDefaultLanguageNoMessages = 2081;
// "Failed to read default messages file: %s (%s)." (the reason when one is known)
constexpr int kDefaultMessagesReadFailed = 2082;
// "Dependency file not found: %s" (the file's host path, with " (%s)" when it
// is reached through another user's link: the refusal), or the reason a
// dependency file could not be copied
constexpr int kDependencyFileFailed = 2090;
// The compression codec's text of its code ("Memory allocation error: %s" ...)
constexpr int kCompressionFailed = 2091;

// The compression codec's own codes, with their texts.
constexpr int kLzmaMemoryError = 2024;          // "Memory allocation error"
constexpr int kLzmaOpenInputError = 2025;       // "Error opening input file"
constexpr int kLzmaOpenOutputError = 2026;      // "Error opening output file"
constexpr int kLzmaDataError = 2029;            // "Data error"
constexpr int kLzmaCrcError = 2030;             // "CRC error"
constexpr int kLzmaUnsupportedError = 2031;     // "An unsupported error has occurred"
constexpr int kLzmaParameterError = 2032;       // "Parameter error"
constexpr int kLzmaInputEndError = 2033;        // "End of file in input file"
constexpr int kLzmaOutputEndError = 2034;       // "End of file in output file"
constexpr int kLzmaReadError = 2035;            // "Read error"
constexpr int kLzmaWriteError = 2036;           // "Write error"
constexpr int kLzmaProgressError = 2037;        // "Progress error"
constexpr int kLzmaFailError = 2038;            // "Error fail"
constexpr int kLzmaThreadError = 2039;          // "An thread error has occurred"
constexpr int kLzmaArchiveError = 2040;         // "Archive error"
constexpr int kLzmaNoArchiveError = 2041;       // "Error no archive"

// Output, archive and script.
// "Failed to open config file for writing: %s" / "Failed to write config
// file: %s (%s)"
constexpr int kConfigFileWriteFailed = 3010;
// A file or folder name of the setup that Windows-1252 cannot hold, or that
// Windows cannot make (a device's name, ":" and the like, also typed beside a
// variable, more than 255 characters; a dot or space at the end of a name
// found on this machine; a typed name of nothing but dots and spaces), or a
// file and a folder that one Windows folder cannot hold side by side: "%s:
// its %s \"%s\" ..., so the setup could not create a %s of that name." (a
// file's name, the names a destination holds after its last variable, a
// shortcut's name and folder, the uninstaller's program, folder,
// configuration file, shortcut and log, the install log, a dependency
// module's runtime folder, a plugin's support file); "%s: it has no file
// name, so the setup could not create it." (a file entry, the uninstaller's
// program or configuration file, a log)
constexpr int kSetupNameNotEncodable = 3011;
// "%s \"%s\" and \"%s\" are both \"%s\" in the setup's character set
// (Windows-1252)..., so the setup could not tell the two %s apart." (a key
// the setup's runtime finds items by, a package ID, a session variable's
// name, a screen's name in its list, a message ID in its table or an
// image's name, that two items share once written in Windows-1252)
constexpr int kSetupKeyShared = 3011;
// "Failed to open setup archive for writing: %s", or an output file of the
// setup that cannot be opened
constexpr int kArchiveOpenFailed = 3012;
// "Failed to find launcher file: %s" / "Failed to add launcher file to archive
// header: %s" / "Failed to prepare setup engine file: %s" / "Failed to open
// setup executable: %s"
constexpr int kSetupRuntimeFailed = 3013;
// "Could not add the data marker to the archive header" (and the
// multi-segment, compression type and lua dll size fields)
constexpr int kHeaderFieldFailed = 3014;
// "Error adding file number token to archive header"
constexpr int kFileCountTokenFailed = 3015;
// A name the setup finds a file by that two files of different bytes would
// take, or a user's file would take from the setup itself: "Two files of the setup take
// the name \"%s\": %s and %s, and the setup finds each by that name alone,
// whatever its letter case." (" in the runtime folder \"%s\"" after the name
// for a dependency module's support files, " in the runtime folders \"%s\"
// and \"%s\", one folder to Windows" for two spellings of one folder), "%s
// takes the name \"%s\", which the setup keeps for itself (%s).", "Images \"%s\" and \"%s\" are one name
// to the setup, which does not tell letter case apart: its screens would show
// one picture for both."
constexpr int kSetupNameTaken = 3016;
// "Error adding config file to archive header: %s"
constexpr int kConfigRecordFailed = 3017;
// "Error adding image file to archive header: %s"
constexpr int kImageRecordFailed = 3018;
// "Error adding primer file to archive header: %s"
constexpr int kPrimerRecordFailed = 3019;
// "Error adding file to archive: %s (%s) (%s)"
constexpr int kAddFileToArchiveFailed = 3020;
constexpr int kArchiveSizeUnknown = 3021;       // "Failed to determine size of archive"
// "Failed writing setup size to archive prior to code signing (%d)."
constexpr int kSetupSizeWriteFailed = 3023;
// "Error adding icon file to archive header: %s" (and the skin file)
constexpr int kIconSkinRecordFailed = 3026;
constexpr int kOutputFolderCreateFailed = 3031; // "Failed to create output folder: %s"
// No output file of the setup is open to write to.
constexpr int kNoOutputFile = 3032;
// "Could not determine amount of free space on drive: %s"
constexpr int kFreeSpaceUnknown = 3033;
// "There is not enough free space on the drive: %s Required: %s bytes -
// Available: %s bytes"
constexpr int kNotEnoughFreeSpace = 3035;
// "Could not open compressed file for reading: %s (%s)"
constexpr int kCompressedFileOpenFailed = 3037;
constexpr int kCompressedFileSeekFailed = 3038; // "Could not seek in compressed file: %s (%s)"
constexpr int kCompressedFileReadFailed = 3039; // "Failed to read compressed file: %s"
// "Could not write to archive file: %s (%s)" / "Could not write to Header info
// file. (%s)"
constexpr int kArchiveWriteFailed = 3040;
// "Another build is writing the same setup: %s (%s)"
constexpr int kSetupWrittenByAnotherBuild = 3041;
constexpr int kPluginNotAvailable = 3051;       // "Error: Plugin \"%s\" is not available"
// "Error: \"%s\" ..." (the plugin is for another platform than the build)
constexpr int kPluginPlatformMismatch = 3052;
// "Runtime module file not found: %s", with " (%s)" when it is reached
// through another user's link (the refusal)
constexpr int kRuntimeModuleNotFound = 3060;
constexpr int kRuntimeModuleInvalid = 3061;     // "Invalid runtime module file: %s"
// "Script Error: %s, Line=%d] Error Detail: [%s] in [%s]"
constexpr int kScriptError = 3100;

// Stamping, compressing and signing tools.
// "Failed to resource stamp setup runtime. (%d) %s"
constexpr int kResourceStampFailed = 4100;
// "Failed to update setup resources - operation not supported on build
// operating system."
constexpr int kResourceStampUnsupported = 4101;
constexpr int kUpxNotFound = 4200;              // "Error UPX executable not found."
constexpr int kUpxFailed = 4201;                // the UPX run failed
// "Code sign tool executable does not exist: %s"
constexpr int kCodeSignToolNotFound = 4300;
// "Code signing certificate file does not exist: %s" / "Code signing
// certificate not defined."
constexpr int kCodeSignCertificateMissing = 4301;
// "Code sign private key file does not exist: %s" / "Code sign private key not
// defined."
constexpr int kCodeSignPrivateKeyMissing = 4302;
// "Code sign output file does not exist: %s"
constexpr int kCodeSignOutputNotFound = 4303;
// "Execute program error executing code signing tool - %d (%d)"
constexpr int kCodeSignToolFailed = 4304;

// Warnings.
// "Screen \"%s\" uses top banner style but no image file specified"
constexpr int kTopBannerNoImage = 7000;
// "Screen \"%s\" uses side banner style but no image file specified"
constexpr int kSideBannerNoImage = 7001;
// "Custom output file segment size smaller than space needed for primer
// file(s) and setup executable. Output file segment size has been increased
// to: %s bytes"
constexpr int kSegmentSizeIncreased = 7003;
// "Memory allocation error. Scaling back dictionay size from: %s to %s"
constexpr int kDictionaryScaledBack = 7004;
// "Failed writing setup size to archive prior to code signing (%d) attempt %d
// retrying."
constexpr int kSetupSizeWriteRetry = 7005;
// "Screen \"%s\" uses a scrolling text control with the 'load from file'
// option enabled but the file does not exist: \"%s\" Language: %s" (with
// " (%s)" after the file when it is reached through another user's link)
constexpr int kScrollingTextFileNotFound = 7010;
// Any other text of the setup that Windows-1252 cannot hold.
constexpr int kSetupTextNotEncodable = 7011;
// "Warning: Runtime module file: %s already in file list - leaving existing
// file."
constexpr int kRuntimeModuleFileInList = 7100;
// "Support files of plugin \"%s\" cannot be determined on this platform."
constexpr int kPluginSupportFilesUnknown = 7110;
// "Warning: Failed to write permissions manifest to setup. %s." (the file and
// why)
constexpr int kManifestWriteFailed = 7250;
// "Your setup is over 2GB in size. For maximum compatibility  it is highly
// recommended that you split your executable up into 2GB segments."
constexpr int kSetupOver2GB = 7300;
// "Warning: Resource Stamping Skipped - operation not supported on build
// operating system."
constexpr int kResourceStampSkipped = 7400;
// "Warning: Failed to resource stamp setup runtime. (%d) %s"
constexpr int kResourceStampFailedWarning = 7401;
// "File Skipped - Folder reference source file already exists in file list:
// \"%s\"" (a file a folder reference finds that the list holds already: by
// its path, by another path that reaches the same file under the same name
// (a link, a hard link, "ref/./app.exe"), or found before, as by two masks of
// one reference) and "File Skipped - Folder reference source file takes the
// name of another file as Windows compares names: \"%s\" and \"%s\"" (a
// found file and another file of the list whose paths are one to Windows:
// "A.txt" and "a.txt" of one folder). Either way the found file is left out
// and the other stays.
constexpr int kFolderReferenceFileInList = 7500;
// "Folder references leave out the build's own output folder: %s"
constexpr int kFolderReferenceOutputFolder = 7501;
// "Skipped a link that leads nowhere: %s (%s)" (a link in a referenced folder
// that leads to nothing, or round a loop of links)
constexpr int kFolderReferenceLinkSkipped = 7502;
// "Skipped a link: %s (The link \"%s\" to \"%s\" belongs to another user
// (%s) and is not followed)" (a link in a referenced folder that another user
// owns, or whose way passes one: nothing it leads to is taken)
constexpr int kFolderReferenceOthersLinkSkipped = 7502;
// "Link leads outside the project's folder: %s -> %s" (a file entry's source,
// or the output folder, below the project's folder reached through a link
// that leads out of it)
// and "Link leads outside the referenced folder: %s -> %s" (a link in a
// referenced folder that leads out of it, told once whatever it holds): the
// files are taken all the same.
constexpr int kLinkLeadsOutside = 7503;
// "File Destination Shared - Two files of the file list install to the same
// destination: \"%s\" and \"%s\" -> \"%s\"" (two sources of the archive and
// external lists under the same conditions, one target name as Windows folds
// it: the one installed later replaces the other), "File Destination Shared -
// A file of the file list and the uninstaller's %s install to the same
// destination: \"%s\" -> \"%s\"", "File Destination Shared - Two shortcuts
// of the file list take the same name in one folder: \"%s\" and \"%s\" ->
// \"%s\" (%s)" and "File Destination Shared - A shortcut of the file list and
// the uninstall shortcut take the same name in one folder: \"%s\" -> \"%s\"
// (Start Menu > AppFolder)"; "File Destination Shared - A file of the file
// list and the install log install to the same destination: ..." (and the
// uninstaller's log), and "File Destination Shared - %s and %s take the same
// place: \"%s\"" for any other two (a file and a shortcut's ".lnk", the
// uninstaller's program and its configuration file or a log)
constexpr int kFileDestinationShared = 7504;
// A name or path the setup creates that Windows may refuse when the setup
// runs: "Session variable \"%s\" is \"%s\", which gives %s a name Windows
// cannot create: %s; the setup cannot create it unless the variable has
// another value when it runs." (a value the project gives a variable that a
// destination, the install folder, the program group or another name the
// setup creates uses, where the value itself brings the fault)
// and "%s: its path \"%s\" is at least %d characters long, and Windows opens
// no path of 260 characters or more unless long paths are enabled where the
// setup runs." (the part of the path the build knows: all of it, or what
// follows its last variable)
constexpr int kSetupNameMayFail = 7505;
// "This setup has no operating systems selected on the Requirements tab of
// Project Settings."
constexpr int kNoOperatingSystems = 7600;
// "Run before build program \"%s\" ended with exit code %d." (a program the
// build waited for)
constexpr int kBeforeBuildProgramExitCode = 7700;
// "Run after build program \"%s\" ended with exit code %d."
constexpr int kAfterBuildProgramExitCode = 7701;

} // namespace pm::build_codes
