// The report's project settings sections: session variables, packages,
// languages, uninstall settings, resources and build configurations.
#include "reports/CSetupReporter.h"

#include "document/CDesignDoc.h"
#include "reports/ReportText.h"

namespace {

// Selects the project event that WriteGlobalFunctions prints. The Actions section leaves out
// events of this name by a constant of its own, so changing one alone would print the script twice
// or not at all.
constexpr const char *kGlobalFunctions = "Global Functions";

// An entry can name several packages, so the same file may be listed under more than one of them.
// The ID has to match as a whole, not in part.
bool holdsPackage(const CSetupFileData &entry, const std::string &id)
{
    for (const std::string &package : entry.m_Packages) {
        if (package == id)
            return true;
    }
    return false;
}

// Turns the segment size mode into words. `known` is the real answer to whether there is anything
// to print: it goes false only for a mode outside 0 to 5, and the caller then drops the line
// instead of showing an empty value.
std::string segmentSizeText(const CBuildConfig &config, bool &known)
{
    known = true;
    switch (config.m_SegmentSizeMode) {
    case 0: return "Web (Single File)";
    case 1: return "1.44 MB Floppy";
    case 2: return "CD (650 MB)";
    case 3: return "CD (700 MB)";
    case 4: return "DVD";
    // The custom size is printed as stored, without conversion; the second mode only picks the
    // unit. With m_CustomSegSize 700 and m_CustomSegSizeMode 1 the text is "Custom - 700 KB". An
    // unrecognised unit leaves the unit blank, but the mode still counts as known.
    case 5: {
        const char *unit = "";
        switch (config.m_CustomSegSizeMode) {
        case 0: unit = "bytes"; break;
        case 1: unit = "KB"; break;
        case 2: unit = "MB"; break;
        default: break;
        }
        return "Custom - " + std::to_string(config.m_CustomSegSize) + " " + unit;
    }
    default: known = false; return {};
    }
}

} // namespace

bool CSetupReporter::WriteSessionVariablesSection()
{
    Append({}, "Session Variables", Heading2);
    AddOutputLine("Generating session variables...");
    const auto &variables = m_doc.m_Content.m_SessionVars.GetVariables();
    if (variables.empty())
        Append({}, "No session variables.", Paragraph);
    for (const auto &variable : variables) {
        // Built-in variables are left out, so the section shows just the ones of other types.
        if (!variable || variable->m_type == CSessionVar::BuiltIn)
            continue;
        Append("Variable name:", variable->m_name, FirstLine);
        Append("Variable value:", variable->m_value, LastLine);
    }
    FlushText();
    return true;
}

// For each package, both file lists are walked in full and filtered by package ID, since the link
// is stored on the file entry and not on the package. Archive files come before external ones.
bool CSetupReporter::WritePackagesSection()
{
    const pm::ProjectContent &content = m_doc.m_Content;
    Append({}, "Packages", Heading2);
    AddOutputLine("Generating packages...");
    if (content.m_Packages.empty())
        Append({}, "No Packages.", Paragraph);
    for (const auto &package : content.m_Packages) {
        if (!package)
            continue;
        Append("Package ID:", package->m_ID, FirstLine);
        Append("Additional disk space:", std::to_string(package->m_AddSpace), Line);
        Append("Install:", pm::yesNo(package->m_Install), Line);
        Append("Enabled:", pm::yesNo(package->m_Enabled), Line);
        Append({}, "Files in Package", Heading4);
        // Pairs each list with its labels so that one loop serves both. The rows hold references
        // into the document's content, so no file list is copied.
        const struct
        {
            const CSetupFileDataList &list;
            const char *folderLabel;
            const char *fileLabel;
        } lists[] = {
            {content.m_ArchiveFiles, "Folder Reference (Archive):", "File (Archive):"},
            {content.m_ExternalFiles, "Folder Reference (External):", "File (External):"},
        };
        for (const auto &list : lists) {
            for (const auto &entry : list.list) {
                if (!entry || !holdsPackage(*entry, package->m_ID))
                    continue;
                // A folder reference is shown by its source, any other entry by its file name
                // alone, without the folder it comes from.
                if (entry->m_FldRef)
                    Append(list.folderLabel, entry->m_Source, Line);
                else
                    Append(list.fileLabel, entry->m_FileName, Line);
            }
        }
    }
    return true;
}

bool CSetupReporter::WriteLanguagesSection()
{
    Append({}, "Languages", Heading2);
    AddOutputLine("Generating languages...");
    for (const auto &language : m_doc.m_Content.m_Languages) {
        if (!language)
            continue;
        Append("Language name:", language->m_name, FirstLine);
        Append("Default language:", pm::yesNo(language->m_default), Line);
        // The cast picks the unsigned overload of to_string, so the ID appears as a plain decimal
        // number.
        Append("Primary language ID:",
               std::to_string(static_cast<std::uint32_t>(language->m_primary)), LastLine);
    }
    return true;
}

// Writes every setting even when m_CreateUninstall is off, so stored values that are not in use
// still appear. FirstLine on the first entry and LastLine on the last mark the ends of the group;
// a setting added at either end has to take over that kind.
bool CSetupReporter::WriteUninstallSection()
{
    const CUninstallData &data = m_doc.m_Content.m_UninstallData;
    Append({}, "Uninstall Settings", Heading2);
    AddOutputLine("Generating uninstall settings...");
    Append("Create uninstall:", pm::yesNo(data.m_CreateUninstall), FirstLine);
    Append("Uninstall files folder:", data.m_UninstallFilesFolder, Line);
    Append("Configuration filename:", data.m_CfgFile, Line);
    Append("Executable path and filename:", data.m_UninstallEXELocation, Line);
    Append("List uninstall in control panel:", pm::yesNo(data.m_CreateCPEntry), Line);
    Append("Control panel description:", data.m_CPDesc, Line);
    Append("Unique registry key:", data.m_RegKeyName, Line);
    Append("Create uninstall shortcut in start menu:", pm::yesNo(data.m_CreateAppFldSC), Line);
    Append("Shortcut description:", data.m_AppFldSCDesc, Line);
    Append("Create log file:", pm::yesNo(data.m_LFCreate), Line);
    Append("Log filename:", data.m_LFFilename, LastLine);
    return true;
}

// The call order is the order of the subsections in the report. Each helper writes its own
// Heading3 and output line, so one can be moved without touching the others.
bool CSetupReporter::WriteResourcesSection()
{
    Append({}, "Resources", Heading2);
    WriteDependencies();
    WritePrimerFiles();
    WriteGlobalFunctions();
    WriteScriptFiles();
    WritePlugins();
    return true;
}

void CSetupReporter::WriteDependencies()
{
    Append({}, "Dependencies", Heading3);
    AddOutputLine("Generating dependencies list...");
    const auto &modules = m_doc.m_Content.m_ProjectData.m_DependencyModules;
    if (modules.empty())
        Append({}, "No dependencies configured.", Paragraph);
    for (const auto &module : modules) {
        if (!module)
            continue;
        Append("Dependency name:", module->m_Name, FirstLine);
        Append("Revision date:", module->m_RevisionDate, Line);
        Append("Description:", module->m_Description, Line);
        // Ends the first group of lines, because the two scripts that follow are blocks of their
        // own. The runtime folder then starts a second group with FirstLine.
        Append("Function name:", module->m_DetectFunction, LastLine);
        Append("Detection script:", module->m_DetectScript, CodeParagraph);
        Append("Installation script:", module->m_InstallScript, CodeParagraph);
        Append("Runtime folder name:", module->m_RuntimeTempFolder, FirstLine);
        Append("Build configurations:", pm::joinNames(module->m_BuildConfigs), LastLine);
        Append({}, "Dependency files:", Heading4);
        // Set by a file actually written, not by the list's size, so a list holding nothing but
        // null entries still gets the "no dependency files" sentence.
        bool any = false;
        for (const auto &file : module->m_SupportFiles) {
            if (!file)
                continue;
            Append({}, file->m_File, Paragraph);
            any = true;
        }
        if (!any)
            Append({}, "There are no dependency files.", Paragraph);
    }
}

void CSetupReporter::WritePrimerFiles()
{
    Append({}, "Primer Files", Heading3);
    AddOutputLine("Generating primer files list...");
    const auto &files = m_doc.m_Content.m_ProjectData.m_PrimerFiles;
    if (files.empty())
        Append({}, "No primer files included.", Paragraph);
    for (const auto &file : files) {
        if (!file)
            continue;
        // Every field here is a plain Line, with no FirstLine or LastLine to mark where one primer
        // file ends and the next begins.
        Append("Source path:", file->m_SourcePath, Line);
        Append("Build configurations:", pm::joinNames(file->m_BuildConfigs), Line);
    }
}

// Searches the project's events for the reserved name and prints each match. An event with an
// empty script gets a sentence instead of a code block; if no event has the name, just the heading
// is written.
void CSetupReporter::WriteGlobalFunctions()
{
    Append({}, "Global Functions", Heading3);
    AddOutputLine("Generating global functions...");
    for (const auto &event : m_doc.m_Content.m_ProjectData.m_Events) {
        if (!event || event->m_name != kGlobalFunctions)
            continue;
        if (!event->m_script.empty())
            Append("Global function script:", event->m_script, CodeBlock);
        else
            Append({}, "No global function script.", Paragraph);
    }
}

void CSetupReporter::WriteScriptFiles()
{
    Append({}, "Script Files", Heading3);
    AddOutputLine("Generating script files...");
    // The paragraph tags go straight into m_text rather than through Append. An early return added
    // between here and the closing tag would leave the paragraph open.
    m_text += "<p>";
    // Each file as the project stores it: a full path, or a name with the
    // design-time constant of the folder it is found in.
    for (const auto &file : m_doc.m_Content.m_GlobalIncludes.GetFiles()) {
        if (!file)
            continue;
        Append("Source path:", file->m_Filename, Line);
        Append("Build configurations:", pm::joinNames(file->m_BuildConfigs), Line);
    }
    m_text += "</p>";
}

void CSetupReporter::WritePlugins()
{
    Append({}, "Plugins", Heading3);
    AddOutputLine("Generating plugins list...");
    const auto &plugins = m_doc.m_Content.m_ProjectData.m_ActionPlugins;
    // Returns before the paragraph is opened, so the empty case leaves no unpaired tag behind.
    if (plugins.empty()) {
        Append({}, "No plugins included.", Paragraph);
        return;
    }
    m_text += "<p>";
    for (const auto &plugin : plugins) {
        if (!plugin)
            continue;
        Append("Plugin path:", plugin->m_RelativePath, Line);
        Append("Build configurations:", pm::joinNames(plugin->m_BuildConfigs), Line);
    }
    m_text += "</p>";
}

// Gives each configuration a Heading3 of its own, then the output settings, the optional build
// programs and the design-time constants. Null configurations are skipped before their heading is
// written.
bool CSetupReporter::WriteBuildConfigurationsSection()
{
    Append({}, "Build Configurations", Heading2);
    AddOutputLine("Generating build configurations...");
    for (const auto &config : m_doc.m_Content.m_BuildConfigs.GetConfigs()) {
        if (!config)
            continue;
        Append({}, "Configuration", Heading3);
        Append("Configuration name:", config->m_Name, FirstLine);
        Append("Output folder:", config->m_OutputFolder, Line);
        Append("Setup filename:", config->m_Filename, Line);
        bool known = false;
        const std::string segments = segmentSizeText(*config, known);
        // An unrecognised segment size mode leaves the line out altogether.
        if (known)
            Append("Segment size:", segments, Line);
        // The program name decides for the whole group: without it, stored arguments and the wait
        // setting are not reported. With a program but no arguments, the arguments line reads
        // "None". The post-build group below follows the same rule.
        if (!config->m_PreBuildProg.empty()) {
            Append("Pre-build program:", config->m_PreBuildProg, Line);
            Append("Command line arguments:",
                   config->m_PreBuildCmdLine.empty() ? std::string("None")
                                                     : config->m_PreBuildCmdLine,
                   Line);
            Append("Wait for program to finish running:", pm::yesNo(config->m_PreBuildWait),
                   Line);
        }
        if (!config->m_PostBuildProg.empty()) {
            Append("Post-build program:", config->m_PostBuildProg, Line);
            Append("Command line arguments:",
                   config->m_PostBuildCmdLine.empty() ? std::string("None")
                                                      : config->m_PostBuildCmdLine,
                   Line);
            Append("Wait for program to finish running:", pm::yesNo(config->m_PostBuildWait),
                   Line);
        }
        Append({}, "Design-time constants", Heading4);
        // Constants belong to the configuration being written, so the same name can turn up under
        // several configurations with different values.
        if (config->m_Vars.empty())
            Append({}, "No design-time constants.", Paragraph);
        for (const auto &constant : config->m_Vars) {
            if (!constant)
                continue;
            Append("Constant name:", constant->m_Name, FirstLine);
            Append("Constant value:", constant->m_Value, LastLine);
        }
    }
    return true;
}
