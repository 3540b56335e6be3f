// Writes the data folder's files that the program itself makes: the default
// screens file and its screen files (each a gallery entry, with an entry of
// every standard screen type beside them), the Default theme with its banner images,
// the wizards' side pictures,
// the default session variables, the default filters, the global variable
// names and a reference page per built-in action. `--images` writes the
// images only (the theme's and the wizards'), `--action-help` the action pages
// only, from the folder's action definitions, `--custom-screens` the gallery
// entries of the Custom and Custom Progress screens only (the build does all
// three, since none of them is kept in the sources); without an option every
// file is written.
//
//     pellmoor_make_data [--images | --action-help | --custom-screens] <data folder>

#include "WizardPictures.h"

#include "platform/SaveFile.h"
#include "scripting/actions/ActionHelp.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/conversion/HtmlText.h"
#include "foundation/images/BitmapWriter.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "project/storage/ScreenFiles.h"
#include "project/files/CPMRFilesFilter.h"
#include "project/files/CPMRFilterManager.h"
#include "project/resources/CPMRThemeManager.h"
#include "project/variables/CSessionVar.h"
#include "project/variables/CSessionVariableManager.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr const char *kTopBanner = "top_banner.bmp";
constexpr const char *kSideBanner = "side_banner.bmp";

// The default screens of a new project, by phase: file name, screen name, type.
// Each is also an entry of the screen gallery, offered in the lists of its
// visibility (1, 2, 4, 8 before and after installing and uninstalling, 16 and
// 32 while installing and uninstalling).
struct DefaultScreen
{
    const char *phase;
    const char *file;
    const char *name;
    int type;
    int visibility;
    const char *description;
};
constexpr DefaultScreen kScreens[] = {
    {"BeforeInstalling", "Welcome", "Welcome", 100, 1,
     "Welcomes the user to the setup."},
    {"BeforeInstalling", "License Agreement", "License Agreement", 125, 15,
     "Shows a license agreement that the user must accept to go on."},
    {"BeforeInstalling", "Select Install Folder", "Select Install Folder", 110, 1,
     "Lets the user choose the folder the product is installed to."},
    {"BeforeInstalling", "Ready to Install", "Ready to Install", 100, 1,
     "Tells the user that the setup is ready to install."},
    {"WhileInstalling", "Installing", "Installing", 130, 16,
     "Shows the progress of the installation."},
    {"AfterInstalling", "Finished Install", "Finished Install", 100, 2,
     "Tells the user that the installation is finished."},
    {"BeforeUnInstalling", "Uninstall Welcome", "Uninstall Welcome", 100, 4,
     "Welcomes the user to the uninstaller."},
    {"WhileUnInstalling", "Uninstalling", "Uninstalling", 130, 32,
     "Shows the progress of the uninstallation."},
    {"AfterUnInstalling", "Uninstall Finished", "Uninstall Finished", 100, 8,
     "Tells the user that the uninstallation is finished."},
};

// A gallery entry of every standard screen type (the License Agreement is a
// default screen already). The progress types are offered in every list, the
// while lists among them.
struct GalleryScreen
{
    const char *name;
    int type;
    int visibility;
    const char *description;
};
constexpr GalleryScreen kGalleryScreens[] = {
    {"Static Text", 100, 15, "A heading and a paragraph of static text."},
    {"Scrolling Text", 105, 15, "A long text in a scrolling box, such as a read-me file."},
    {"Install Folder", 110, 15, "Lets the user choose a folder."},
    {"Select Shortcut Folder", 115, 15, "Lets the user choose the Start menu folder of the "
                                        "shortcuts."},
    {"Edit Fields", 120, 15, "Asks the user for text in one or more edit fields."},
    {"Progress Bars", 130, 63, "Shows the progress of the setup's work in one or two bars."},
    {"Radio Buttons", 135, 15, "Lets the user choose one of several options."},
    {"Combo Boxes", 140, 15, "Lets the user choose from drop-down lists."},
    {"Select Packages", 145, 15, "Lets the user choose the packages to install."},
    {"Check Boxes", 150, 15, "Lets the user turn several options on or off."},
    {"Scrolling Text Progress", 155, 63, "Shows the progress of the setup's work beside a "
                                         "scrolling text."},
    {"List Box", 160, 15, "Lets the user choose from a list."},
    {"Buttons", 165, 15, "Offers the user a choice of buttons."},
};

// The gallery entries of the screens the author lays out alone, Custom (any
// list but the progress pages) and Custom Progress (both progress pages, the
// while-installing and the while-uninstalling one): made at build time like the images, so that their screens are the
// program's own at every version.
constexpr GalleryScreen kCustomScreens[] = {
    {"Custom", 170, 15, "An empty screen on which any controls are placed freely."},
    {"Custom Progress", 175, 48, "Shows the progress of the installation on a screen on which "
                                 "any controls are placed freely."},
};

// A screen file with the gallery's fields: "PMR7ScreenData" with Name,
// Description and GalleryVisiblity before the screen.
bool writeGalleryScreen(CPMRScreenBase &screen, const std::string &path, const char *name,
                        const char *description, int visibility)
{
    CXmlDocument doc;
    doc.AddElementEx("PMR7ScreenData");
    doc.AddElementEx("Name", name, CXmlDocument::AddAsChild);
    doc.AddElementEx("Description", description, CXmlDocument::AddAsChild);
    doc.AddElementEx("GalleryVisiblity", std::to_string(visibility), CXmlDocument::AddAsChild);
    return screen.SaveXml(doc, false) && doc.SaveFile(pm::HostPath::fromNative(path));
}

bool fail(const std::string &what)
{
    std::fprintf(stderr, "pellmoor_make_data: %s\n", what.c_str());
    return false;
}

// A vertical gradient from `top` to `bottom`, 0x00RRGGBB each.
std::string gradient(int width, int height, std::uint32_t top, std::uint32_t bottom)
{
    return pm::writeBitmapFile24(width, height, [&](int, int y) {
        std::uint32_t rgb = 0;
        for (int shift : {0, 8, 16}) {
            const int a = int((top >> shift) & 0xFF), b = int((bottom >> shift) & 0xFF);
            rgb |= std::uint32_t(a + (b - a) * y / (height > 1 ? height - 1 : 1)) << shift;
        }
        return rgb;
    });
}

bool writeImages(const std::string &data)
{
    const std::string folder = data + "/Themes/Default";
    fs::create_directories(folder);
    return pm::saveFileContents(pm::HostPath::fromNative(folder + "/" + kTopBanner), gradient(497, 58, 0xFFFFFF, 0xD8E4F0)).ok()
           && pm::saveFileContents(pm::HostPath::fromNative(folder + "/" + kSideBanner), gradient(164, 314, 0x3A6EA5, 0x0B2545))
                  .ok()
           && pm::tools::writeWizardPictures(data);
}

bool writeTheme(const std::string &data)
{
    CPMRThemeData theme;
    theme.m_name = "Default";
    theme.m_isDefault = 1;
    theme.m_folder = data + "/Themes/Default";
    theme.m_file = theme.m_folder + "/Default.xml";
    theme.m_style.m_TBIMG = kTopBanner;
    theme.m_style.m_SBIMG = kSideBanner;
    fs::create_directories(theme.m_folder);
    CPMRThemeManager themes;
    return themes.SaveThemeFile(&theme) || fail(themes.GetLastError());
}

bool writeScreens(const std::string &data)
{
    CXmlDocument defaults;
    defaults.AddElementEx("PMR7DefaultScreens");
    std::string phase;
    for (const DefaultScreen &s : kScreens) {
        const std::string folder = data + "/Screens/" + s.file;
        fs::create_directories(folder);
        // A screen of a while list is shown while the setup works: it takes
        // that mode and its events ("On Progress") into every new project.
        const std::string_view ofPhase = s.phase;
        const int whileMode = ofPhase == "WhileInstalling" || ofPhase == "WhileUnInstalling";
        auto screen = CreateScreenOfType(s.type, whileMode);
        auto *progress = dynamic_cast<CPMRProgressScreenBase *>(screen.get());
        if (progress && progress->GetWhileInstallingMode() != whileMode) {
            // A fresh screen's events are all empty: they are made again in
            // the order of the mode it takes.
            screen->m_Events.clear();
            progress->SetWhileInstallingMode(whileMode);
        }
        screen->m_Name = s.name;
        if (!writeGalleryScreen(*screen, folder + "/" + s.file + ".dat", s.name, s.description,
                                s.visibility))
            return fail(std::string("cannot write the screen ") + s.file);
        if (phase != s.phase) {
            if (!phase.empty())
                defaults.LeaveElement();
            phase = s.phase;
            defaults.AddElementEx(phase, {}, CXmlDocument::AddAsChild);
            defaults.EnterElement();
        }
        defaults.AddElementEx("ScreenName", s.file, CXmlDocument::AddAsChild);
    }
    defaults.LeaveElement();
    for (const GalleryScreen &g : kGalleryScreens) {
        const std::string folder = data + "/Screens/" + g.name;
        fs::create_directories(folder);
        auto screen = CreateScreenOfType(g.type, 0);
        screen->m_Name = g.name;
        if (!writeGalleryScreen(*screen, folder + "/" + g.name + ".dat", g.name, g.description,
                                g.visibility))
            return fail(std::string("cannot write the screen ") + g.name);
    }
    return defaults.SaveFile(pm::HostPath::fromNative(data + "/Data/_DefaultScreens.xml"))
           || fail("cannot write _DefaultScreens.xml");
}

bool writeCustomScreens(const std::string &data)
{
    for (const GalleryScreen &g : kCustomScreens) {
        const std::string folder = data + "/Screens/" + g.name;
        fs::create_directories(folder);
        auto screen = CreateScreenOfType(g.type, 0);
        if (!screen)
            return fail(std::string("no screen of the type of ") + g.name);
        screen->m_Name = g.name;
        if (!writeGalleryScreen(*screen, folder + "/" + g.name + ".dat", g.name, g.description,
                                g.visibility))
            return fail(std::string("cannot write the screen ") + g.name);
    }
    return true;
}

bool writeSessionVariables(const std::string &data)
{
    CSessionVariableManager variables;
    const struct
    {
        const char *name;
        const char *value;
        int type;
    } defaults[] = {
        {"%ProductName%", "My Product", 1},
        {"%ProductVer%", "1.0.0.0", 1},
        {"%CompanyName%", "My Company", 1},
        {"%CompanyURL%", "http://www.example.com", 1},
        {"%Copyright%", "Copyright \xC2\xA9 My Company", 1},
        {"%WindowTitle%", "%ProductName% Setup", 1},
        {"%AppFolder%", "%ProgramFilesFolder%\\%CompanyName%\\%ProductName%", 2},
        {"%AppShortcutFolderName%", "%ProductName%", 2},
    };
    for (const auto &d : defaults)
        variables.SetVariable(d.name, d.value, d.type);
    // The file's root is the variables' own element.
    CXmlDocument doc;
    doc.AddElementEx("PMR7SessionVars");
    for (const auto &variable : variables.GetVariables())
        variable->WriteXml(doc);
    return doc.SaveFile(pm::HostPath::fromNative(data + "/Data/_default_session_vars.xml"))
           || fail("cannot write _default_session_vars.xml");
}

bool writeFilters(const std::string &data)
{
    CPMRFilterManager filters;
    const struct
    {
        const char *name;
        int property;
        int rule;
        const char *criteria;
    } defaults[] = {
        {"Programs and Libraries", CPMRFilesFilter::Filename, CPMRFilesFilter::MatchesPattern, "*.exe|*.dll"},
        {"Shortcuts", CPMRFilesFilter::Shortcut, CPMRFilesFilter::EqualTo, "Yes"},
        {"Fonts", CPMRFilesFilter::FileExtension, CPMRFilesFilter::EqualTo, "ttf"},
    };
    for (const auto &d : defaults) {
        auto filter = std::make_unique<CPMRFilesFilter>();
        filter->m_Name = d.name;
        filter->m_Property = d.property;
        filter->m_Rule = d.rule;
        filter->m_Criteria = d.criteria;
        filters.GetFilters().push_back(std::move(filter));
    }
    return filters.SaveToFile(data + "/Data/_def_filters.xml") || fail("cannot write _def_filters.xml");
}

bool writeGlobalVariables(const std::string &data)
{
    CXmlDocument doc;
    doc.AddElementEx("Globals");
    for (const char *name : {"_SourceFolder", "_SourceDrive", "_SourceFilename", "_TempFolder",
                             "_TempLaunchFolder", "_WindowsFolder", "_SystemFolder",
                             "_ProgramFilesFolder", "_DesktopFolder", "_CommandLineArgs",
                             "_ExitCode", "_IsWindowsNT"}) {
        doc.AddElementEx("GlobalVar", {}, CXmlDocument::AddAsChild);
        doc.EnterElement();
        WriteXmlString(doc, "Name", name);
        doc.LeaveElement();
    }
    return doc.SaveFile(pm::HostPath::fromNative(data + "/Data/_globalvars.xml")) || fail("cannot write _globalvars.xml");
}

// The reference page of a built-in action, made from its definition: the
// call with its types, what it does, each argument and what it returns.
std::string actionPage(const CActionTemplate &action)
{
    using pm::escapeHtmlText;
    const std::string name = escapeHtmlText(action.m_Name);
    std::string page = "<html><head><meta charset=\"utf-8\"><title>" + name
                       + "</title></head><body>\n<h1>" + name + "</h1>\n<pre>"
                       + escapeHtmlText(action.GetPrototype()) + "</pre>\n<p>"
                       + escapeHtmlText(action.m_Description) + "</p>\n";
    page += "<h2>Arguments</h2>\n";
    if (action.m_Arguments.empty()) {
        page += "<p>None.</p>\n";
    } else {
        page += "<table border=\"1\" cellpadding=\"3\">\n"
                "<tr><th>Name</th><th>Type</th><th>Description</th></tr>\n";
        for (const auto &argument : action.m_Arguments) {
            std::string description = escapeHtmlText(argument->m_Description);
            if (!argument->m_Required) {
                description += argument->m_Default.empty()
                                   ? std::string(" (optional)")
                                   : " (optional; " + escapeHtmlText(argument->m_Default)
                                         + " when left out)";
            }
            page += "<tr><td>" + escapeHtmlText(argument->m_Name) + "</td><td>"
                    + escapeHtmlText(argument->m_Type) + "</td><td>" + description
                    + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "<h2>Returns</h2>\n<p>"
            + (action.m_ReturnValueType == "nil" ? std::string("Nothing.")
                                                  : escapeHtmlText(action.m_ReturnValueType))
            + "</p>\n</body></html>\n";
    return page;
}

// A name that can stand in a file name as it is ("Dialog.Message").
bool isPlainName(const std::string &name)
{
    return !name.empty() && name.front() != '.'
           && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789_.")
                  == std::string::npos;
}

bool writeActionHelp(const std::string &data)
{
    CActionTemplateManager actions;
    if (!actions.LoadFolder(data + "/Data/Actions"))
        return fail("cannot read the action definitions in " + data + "/Data/Actions");
    fs::create_directories(data + "/Docs/help/Program_Reference/Actions");
    // The list of every action, which the help's contents page links to.
    std::map<std::string, std::string> list;
    for (const auto &action : actions.GetTemplates()) {
        if (!isPlainName(action->m_Name))
            return fail("the action name \"" + action->m_Name + "\" cannot name a help page");
        const std::string page = pm::actionHelpPagePath(action->m_Name);
        const std::string path = data + "/Docs/help" + page;
        if (!pm::saveFileContents(pm::HostPath::fromNative(path), actionPage(*action)).ok())
            return fail("cannot write " + path);
        list[action->m_Name] = "<li><a href=\"" + page.substr(page.rfind('/') + 1) + "\">"
                               + pm::escapeHtmlText(action->m_Name) + "</a> &mdash; "
                               + pm::escapeHtmlText(action->m_Description) + "</li>\n";
    }
    std::string index = "<html><head><meta charset=\"utf-8\"><title>Actions</title></head><body>\n"
                        "<h1>Actions</h1>\n<p>The actions a script can call, as the data folder's "
                        "action definitions (<code>Data/Actions</code>) describe them. The script "
                        "editor completes their names, shows their arguments as you type and offers "
                        "them in the action wizard; F1 on an action's name opens its page.</p>\n"
                        "<p><a href=\"../../index.htm\">Contents</a></p>\n<ul>\n";
    for (const auto &[name, item] : list)
        index += item;
    index += "</ul>\n</body></html>\n";
    const std::string indexPath = data + "/Docs/help/Program_Reference/Actions/index.htm";
    if (!pm::saveFileContents(pm::HostPath::fromNative(indexPath), index).ok())
        return fail("cannot write " + indexPath);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string option = argc == 3 ? argv[1] : "";
    if (argc != 2 && option != "--images" && option != "--action-help"
        && option != "--custom-screens") {
        std::fprintf(stderr, "usage: pellmoor_make_data [--images | --action-help | "
                             "--custom-screens] <data folder>\n");
        return 2;
    }
    const std::string data = argv[argc - 1];
    fs::create_directories(data + "/Data");
    if (option == "--images")
        return writeImages(data) ? 0 : 1;
    if (option == "--action-help")
        return writeActionHelp(data) ? 0 : 1;
    if (option == "--custom-screens")
        return writeCustomScreens(data) ? 0 : 1;
    const bool ok = writeImages(data) && writeTheme(data) && writeScreens(data)
                    && writeCustomScreens(data)
                    && writeSessionVariables(data) && writeFilters(data)
                    && writeGlobalVariables(data) && writeActionHelp(data);
    return ok ? 0 : 1;
}
