/*
 * Loads screens from XML files into a project's screen lists and writes a screen back out.
 * AddDefaultScreens reads the names listed for each phase and passes them through addPhase to
 * LoadScreenFile, which does the real work: it reads the type, has the project services create a
 * matching object, lets that object load itself and then fits it into the list. The document is a
 * cursor, so the rewind, enter and leave calls must stay paired and in order. LoadScreenFile adds
 * to the list only once loading has succeeded.
 */
#include "project/storage/ScreenFiles.h"

#include "foundation/text/CBWStringSearchReplace.h"
#include "foundation/text/CBWUniqueNameGenerator.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "platform/PathReads.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/ScreenProjectServices.h"


namespace {

constexpr int kCustomProgress = 175;

void addPhase(CXmlDocument &doc, std::string_view phase, CPMRScreenList *list,
              const pm::HostPath &screensFolder, const CPMRLanguageMapList *languages)
{
    // Each phase searches from the first child again, so the phases may stand in any order in the
    // file; a missing one adds nothing.
    doc.RewindChildren();
    if (!doc.FindNextChildElement(phase) || !doc.EnterElement())
        return;
    // Spelled as in the default screens file, with a capital "I" in "UnInstalling"; another
    // spelling would give mode 0.
    const int mode = phase == "WhileInstalling" || phase == "WhileUnInstalling" ? 1 : 0;
    const pm::HostPath folder = screensFolder.normalised();
    while (doc.FindNextChildElement("ScreenName")) {
        // A screen lies in a folder of its own name: "Welcome" is read from "Welcome/Welcome.dat"
        // below the screens folder.
        const std::string name = doc.GetChildText();
        // A screen that cannot be read is left out without a word.
        LoadScreenFile(list, folder / name / (name + ".dat"), mode, languages);
    }
    // Back to the level of the phase elements, where the next call looks for its own.
    doc.LeaveElement();
}

} // namespace

bool LoadScreenFile(CPMRScreenList *list, const pm::HostPath &path, int whileInstallingMode,
                    const CPMRLanguageMapList *languages)
{
    if (!list || !pm::isRegularFile(path))
        return false;
    CXmlDocument doc;
    if (!doc.LoadFile(path))
        return false;
    doc.RewindDocument();
    if (!doc.FindNextElement("PMR7ScreenData") || !doc.FindNextChildElement("Screen")
        || !doc.EnterElement())
        return false;
    doc.RewindChildren();
    // The type is needed before there is an object to load, so it is read ahead. Leaving the
    // element again puts the cursor back on "Screen" for LoadXml.
    const bool hasType = doc.FindNextChildElement("Type");
    // A missing type is remembered in `hasType`, since the number 0 alone could not tell it from a
    // type written as 0.
    const auto type = static_cast<int>(hasType ? pm::crtStrtoul(doc.GetChildText(), 10) : 0);
    doc.LeaveElement();
    if (!hasType)
        return false;
    std::unique_ptr<CPMRScreenBase> screen =
        pm::screenProjectServices().CreateScreenOfType(type, whileInstallingMode);
    if (!screen)
        return false;
    auto *progress = type == kCustomProgress ? dynamic_cast<CPMRProgressScreenBase *>(screen.get())
                                             : nullptr;
    if (progress)
        progress->SetWhileInstallingMode(whileInstallingMode);
    if (!screen->LoadXml(doc, false))
        return false;
    // Set a second time so that the caller's mode holds whatever loading did to it.
    if (progress)
        progress->SetWhileInstallingMode(whileInstallingMode);

    // Gathered before the new screen joins the list, or its own name would count as taken.
    std::vector<std::string> names;
    for (const auto &other : *list)
        names.push_back(other->m_Name);
    screen->m_Name = CBWUniqueNameGenerator(" ", "", 2).MakeUniqueName(screen->m_Name, names);
    // The template is known by its file: "Welcome.dat" gives "Welcome", even when m_Name was
    // changed to be unique.
    screen->m_TemplateName = std::string(path.title());
    screen->SyncLanguages(languages);
    list->push_back(std::move(screen));
    // Reached through the list because `screen` gave up its object in the line before.
    list->back()->AddItemMessages();
    return true;
}

void AddDefaultScreens(const pm::HostPath &defaultScreensFile, const pm::HostPath &screensFolder,
                       const DefaultScreenLists &lists, const CPMRLanguageMapList *languages)
{
    const auto warn = [&](const char *what) {
        pm::userInteraction().showMessage(std::string("Could not add default screens. ") + what
                                              + ":\r\n" + defaultScreensFile.native(),
                                          "Project Initialization Warning",
                                          pm::MessageIcon::Warning);
    };
    if (!pm::isRegularFile(defaultScreensFile))
        return warn("File not found");
    CXmlDocument doc;
    if (!doc.LoadFile(defaultScreensFile))
        return warn("Invalid XML file");
    doc.RewindDocument();
    if (!doc.FindNextElement("PMR7DefaultScreens"))
        return warn("Invalid default screens file");
    // The file's element of each phase, in phase order; a while list keeps
    // its first screen only.
    constexpr const char *kPhaseElements[] = {"BeforeInstalling",   "WhileInstalling",
                                              "AfterInstalling",    "BeforeUnInstalling",
                                              "WhileUnInstalling",  "AfterUnInstalling"};
    for (pm::ScreenPhase phase : pm::kScreenPhases) {
        // The phase's number indexes both `lists` and kPhaseElements, so a change to the order of
        // the phases must be made in all three.
        CPMRScreenList *list = lists[static_cast<std::size_t>(phase)];
        addPhase(doc, kPhaseElements[static_cast<std::size_t>(phase)], list, screensFolder,
                 languages);
        if (phase == pm::ScreenPhase::WhileInstalling ||
            phase == pm::ScreenPhase::WhileUninstalling)
            KeepFirstItemOnly(list);
    }
}

void KeepFirstItemOnly(CPMRScreenList *list)
{
    // The size test also keeps resize from growing an empty list by a null entry. Screens already
    // in the list before the defaults were added come first, so they win.
    if (list && list->size() > 1)
        list->resize(1);
}

void UpgradeExitCalls(CPMRScreenBase &screen)
{
    // Only calls with empty parentheses match. A call that already gives a reason stays as it is,
    // so running this twice changes nothing more.
    for (auto &event : screen.m_Events)
        CBWStringSearchReplace::ReplaceInPlace(event->m_script, "Application.Exit()",
                                               "Application.Exit(EXIT_REASON_USER_ABORTED)", false);
}

bool WriteScreenFile(CPMRScreenBase &screen, const pm::HostPath &path)
{
    CXmlDocument doc;
    // The file is written only after the whole screen has been stored in the document, so a
    // failure here leaves `path` untouched.
    if (!doc.AddElementEx("PMR7ScreenData") || !screen.SaveXml(doc, false))
        return false;
    return doc.SaveFile(path);
}
