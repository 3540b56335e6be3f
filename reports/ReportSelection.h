#pragma once

namespace pm {

// What a project report holds: the twelve items of the report dialog's tree,
// in its order. `Full_Report` and `File_Properties` are carried for the
// dialog and change nothing in the report; `Verbose_File_Properties` adds the
// long block of install properties to every file entry.
struct ReportSelection
{
    bool Full_Report = false;
    bool Files = false;
    bool File_Properties = false;
    bool Verbose_File_Properties = false;
    bool Session_Variables = false;
    bool Screens = false;
    bool Actions = false;
    bool Packages = false;
    bool Languages = false;
    bool Resources = false;
    bool Uninstall_Settings = false;
    bool Build_Configurations = false;

    // Every item selected.
    static ReportSelection everything()
    {
        return {true, true, true, true, true, true, true, true, true, true, true, true};
    }
};

} // namespace pm
