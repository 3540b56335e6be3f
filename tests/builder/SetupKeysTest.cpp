// The keys the setup's runtime finds items by, read as it reads them: in
// Windows-1252, where a character that character set cannot hold is "?".
#include "builder/BuildSteps.h"
#include "project/resources/CImageInfoList.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "tests/support/RecordingBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using pm::test::RecordingBuilder;

std::string bothText(const std::string &kind, const std::string &first, const std::string &second,
                     const std::string &read, const std::string &items,
                     const std::string &where = {}, bool caseAside = false)
{
    return "Error 3011: " + kind + " \"" + first + "\" and \"" + second + "\"" +
           (where.empty() ? "" : " (" + where + ")") + " are both \"" + read +
           "\" in the setup's character set (Windows-1252)" +
           (caseAside ? ", letter case aside" : "") + ", so the setup could not tell the two " +
           items + " apart.";
}

// Two package IDs, two session variables or two screen names of one list
// that differ here but are one key once written for the runtime: each later
// one is an error naming it and the first, and the build ends. The same key
// twice, keys Windows-1252 keeps apart and keys the runtime looks up in
// different places are no such fault.
TEST(SetupKeys, KeysThatAreOneInWindows1252EndTheBuildNamingBoth)
{
    // A message is one of a table "English" of a screen "Messages".
    enum Kind { Package, Variable, BeforeScreen, AfterScreen, Message };
    struct Row
    {
        const char *why;
        std::vector<std::pair<Kind, std::string>> keys;
        std::vector<std::string> errors;
    };
    const Row rows[] = {
        {"two packages",
         {{Package, "Pkg\u03A9"}, {Package, "Pkg\u03A8"}},
         {bothText("Package IDs", "Pkg\u03A9", "Pkg\u03A8", "Pkg?", "packages")}},
        {"a package and one named as the first is written",
         {{Package, "Pkg?"}, {Package, "Pkg\u03A9"}},
         {bothText("Package IDs", "Pkg?", "Pkg\u03A9", "Pkg?", "packages")}},
        {"two session variables",
         {{Variable, "%Dir\u03A9%"}, {Variable, "%Dir\u03A8%"}},
         {bothText("Session variables", "%Dir\u03A9%", "%Dir\u03A8%", "%Dir?%", "variables")}},
        {"three session variables, each later one told with the first",
         {{Variable, "%A\u03A9%"}, {Variable, "%A\u03A8%"}, {Variable, "%A\u0416%"}},
         {bothText("Session variables", "%A\u03A9%", "%A\u03A8%", "%A?%", "variables"),
          bothText("Session variables", "%A\u03A9%", "%A\u0416%", "%A?%", "variables")}},
        {"two screens of one list",
         {{BeforeScreen, "Step \u03A9"}, {BeforeScreen, "Step \u03A8"}},
         {bothText("Screens", "Step \u03A9", "Step \u03A8", "Step ?", "screens",
                   "Before Installing Screens")}},
        {"two screens of different lists", {{BeforeScreen, "Step \u03A9"}, {AfterScreen, "Step \u03A8"}},
         {}},
        {"the same package twice", {{Package, "Pkg\u03A9"}, {Package, "Pkg\u03A9"}}, {}},
        {"letters Windows-1252 holds", {{Package, "Caf\u00E9"}, {Package, "Cafe"}}, {}},
        {"two messages of one table",
         {{Message, "IDS_\u03A9"}, {Message, "IDS_\u03A8"}},
         {bothText("Message IDs", "IDS_\u03A9", "IDS_\u03A8", "IDS_?", "messages",
                   "screen Messages, English")}},
        {"package IDs are compared with their case",
         {{Package, "Pkg"}, {Package, "PKG"}, {Variable, "%dir%"}, {Variable, "%DIR%"}},
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        RecordingBuilder builder;
        pm::ProjectContent &project = builder.Context().project;
        for (const auto &[kind, key] : row.keys) {
            if (kind == Package) {
                auto package = std::make_unique<CPMRPackage>();
                package->m_ID = key;
                project.m_Packages.push_back(std::move(package));
            } else if (kind == Variable) {
                project.m_SessionVars.SetVariable(key, "C:\\" + key, CSessionVar::Custom);
            } else if (kind == Message) {
                if (project.m_BeforeScreens.empty()) {
                    auto screen = std::make_unique<CPMRScreenCustom>();
                    screen->m_Name = "Messages";
                    auto table = std::make_unique<CPMRLanguageFile>();
                    table->m_map.m_name = "English";
                    screen->AddLanguage(std::move(table));
                    project.m_BeforeScreens.push_back(std::move(screen));
                }
                auto &table = *project.m_BeforeScreens.front()->GetLanguages().front();
                table.m_messages.push_back(std::make_unique<CPMRMessageID>(key, "text"));
            } else {
                auto screen = std::make_unique<CPMRScreenCustom>();
                screen->m_Name = key;
                (kind == BeforeScreen ? project.m_BeforeScreens : project.m_AfterScreens)
                    .push_back(std::move(screen));
            }
        }
        EXPECT_EQ(pm::CheckSetupKeys(builder.Context(), builder), row.errors.empty() ? 0 : 3011);
        EXPECT_EQ(builder.messages(), row.errors);
    }
}

// The runtime finds a picture by its name and kind, without regard to case:
// names that become one in Windows-1252 are one picture. Names that differ in
// case alone are one name to the image list itself, which keeps the first.
TEST(SetupKeys, ImageNamesThatAreOneInWindows1252EndTheBuildNamingBoth)
{
    struct Row
    {
        const char *why;
        std::vector<std::pair<std::string, int>> images;
        std::vector<std::string> errors;
    };
    const Row rows[] = {
        {"two names of one kind",
         {{"img/\u03A9.bmp", 1}, {"IMG/\u03A8.bmp", 1}},
         {bothText("Images", "img/\u03A9.bmp", "IMG/\u03A8.bmp", "img/?.bmp", "images", {},
                   true)}},
        {"two kinds", {{"img/\u03A9.bmp", 1}, {"img/\u03A8.bmp", 2}}, {}},
        {"case alone", {{"img/Top.bmp", 1}, {"img/top.bmp", 1}}, {}},
        {"the same picture for two kinds", {{"img/\u03A9.bmp", 1}, {"img/\u03A9.bmp", 2}}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        RecordingBuilder builder;
        CImageInfoList &list = builder.Context().outputs.images;
        for (const auto &[name, kind] : row.images) {
            auto image = std::make_unique<CImageInfo>();
            image->m_source = name;
            image->m_kind = kind;
            list.m_images.push_back(std::move(image));
        }
        EXPECT_EQ(pm::CheckImageKeys(builder.Context(), builder), row.errors.empty() ? 0 : 3011);
        EXPECT_EQ(builder.messages(), row.errors);
    }
}

} // namespace
