/*
 * Runs two build steps on their own, the collecting of fonts and the processing of languages, and
 * compares the return code, the log lines and what the step leaves in the context's outputs. A
 * case puts a project into a RecordingBuilder's context, calls the step with that context and the
 * same builder, then reads the builder's lines and outputs. The font test uses a folder of
 * generated fonts that is set once for its suite, while the language test writes its files into a
 * temporary folder. Order matters in both, so whole lists are compared.
 */
#include "builder/BuildSteps.h"
#include "tests/support/RecordingBuilder.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/fonts/CBWTTFManager.h"
#include "platform/UserInteraction.h"
#include "project/settings/CMainWindowSettings.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/RecordingInteraction.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using pm::test::RecordingBuilder;

// The collection tells fonts apart by weight, slant and character set too.
void plain(CBWFont &font, const char *face)
{
    font.m_faceName = face;
    font.m_weight = 400;
    font.m_italic = 0;
    font.m_charSet = 0;
}

// The font folder belongs to the suite, the recorded interaction to the single test. m_interaction
// stands before m_scope because the scope refers to it and has to be destroyed first.
class SetupFonts : public ::testing::Test
{
protected:
    // Writes one font file per family, named like the family. "Missing Face", which a screen below
    // asks for, has no file here on purpose.
    static void SetUpTestSuite()
    {
        const std::string folder = pm::test::sandboxRoot() + "/setup-fonts";
        std::filesystem::create_directories(folder);
        for (const char *family : {"Face A", "Face B", "Face C", "Face D", "Face E", "Face F",
                                   "Face G", "Face H", "Face I"})
            pm::test::writeBytes(folder + "/" + family + ".ttf",
                                 pm::test::makeTrueTypeFont({family}));
        pm::test::useFontFolder(folder);
    }
    static void TearDownTestSuite() { pm::test::useStartingFonts(); }

    // Makes a custom screen with the five given faces. The style is changed as a copy, so nothing
    // reaches the screen until SetStyle. GetFont counts from 1, hence faces[0] goes to font 1 and
    // faces[4] to font 5.
    static std::unique_ptr<CPMRScreenBase> screen(bool ownFonts,
                                                  std::array<const char *, 5> faces)
    {
        auto s = std::make_unique<CPMRScreenCustom>();
        CStyleData style = s->GetStyle();
        style.m_CstFnts = ownFonts ? 1 : 0;
        for (int i = 0; i < 5; ++i)
            plain(style.GetFont(i + 1), faces[i]);
        s->SetStyle(style);
        return s;
    }

    pm::RecordingInteraction m_interaction;
    pm::ScopedUserInteraction m_scope{m_interaction};
};

TEST_F(SetupFonts, FontsAreCollectedInTheOrderTheRuntimeReadsThem)
{
    // The same project for a build that runs and one that is cancelled.
    auto fill = [](pm::BuildContext &context) {
        using pm::ScreenPhase;
        pm::ProjectContent &copy = context.project;
        // The third font comes first, so this screen adds C, A and B. Its D and E are already
        // there from the background window and get no second line.
        copy.Screens(ScreenPhase::BeforeInstalling).push_back(
            screen(true, {"Face A", "Face B", "Face C", "Face D", "Face E"}));
        copy.Screens(ScreenPhase::BeforeInstalling).push_back(
            screen(false, {"Face I", "Face I", "Face I", "Face I", "Face I"}));
        copy.Screens(ScreenPhase::BeforeUninstalling).push_back(
            screen(true, {"Face F", "Face F", "Face F", "Face F", "Face F"}));
        // Though added to the project after the screen with Face F, this one is read before it, so
        // G comes ahead of F. Face A is a duplicate by then, and Missing Face adds no line and
        // does not change the result of 0.
        copy.Screens(ScreenPhase::AfterUninstalling).push_back(
            screen(true, {"Face G", "Face A", "Face A", "Face A", "Missing Face"}));
        copy.Screens(ScreenPhase::WhileInstalling).push_back(
            screen(true, {"Face H", "Face H", "Face H", "Face H", "Face H"}));

        CMainWindowSettings &window = copy.m_ProjectData.m_MainWindowSettings;
        window.m_ShowBackGroundWindow = 1;
        window.m_Headline = "Welcome";
        plain(window.m_HeadingFont, "Face E");
        window.m_SubHeading = "";
        plain(window.m_SubHeadingFont, "Face I");
        window.m_Footer = "Footer";
        plain(window.m_FooterFont, "Face D");
        // Written in lower case while the screen says "Face H", so the exclusion has to ignore
        // case.
        context.environment.excludedFonts = {"face h"};
    };
    RecordingBuilder builder;
    fill(builder.Context());
    const CBWTTFManager &fonts = builder.Context().outputs.fonts;
    ASSERT_EQ(pm::CollectFonts(builder.Context(), builder), 0);
    // Background texts; then before, during and after installing, then after,
    // during and before uninstalling; in a screen the third font first.
    const std::vector<std::string> expected = {
        "Collecting fonts...",  "> Font added: Face E", "> Font added: Face D",
        "> Font added: Face C", "> Font added: Face A", "> Font added: Face B",
        "> Font added: Face G", "> Font added: Face F",
    };
    EXPECT_EQ(builder.lines, expected);
    std::vector<std::string> collected;
    for (const auto &font : fonts.GetFonts())
        collected.push_back(font->GetFaceName());
    // The collection must hold the fonts in the order of the log, since a reader of the list
    // depends on the position and not just on the face.
    EXPECT_EQ(collected, (std::vector<std::string>{"Face E", "Face D", "Face C", "Face A",
                                                   "Face B", "Face G", "Face F"}));

    RecordingBuilder stopped;
    fill(stopped.Context());
    // The same project now ends with 1000. Just the last line is checked, which leaves open how
    // much is logged before the cancel.
    stopped.cancelAfterPumps = 0;
    EXPECT_EQ(pm::CollectFonts(stopped.Context(), stopped), 1000);
    EXPECT_EQ(stopped.lines.back(), "Error 1000: Build cancelled by user");
}

// Gives the XML text of a messages file. `messages` goes in unescaped, so it has to be made of
// complete elements. The file says Default 0 for English too; the 1 expected in "English:Next:1"
// therefore comes from the project's language entry.
std::string messagesFile(const std::string &name, int primary, const std::string &messages)
{
    return "<PMR70Messages><Language><Name>" + name + "</Name><Default>0</Default><Primary>" +
           std::to_string(primary) + "</Primary><Secondary></Secondary></Language><Messages>" +
           messages + "</Messages></PMR70Messages>";
}

TEST(SetupLanguages, TheDefaultLanguageComesFirstAndOthersFallBackToItsTexts)
{
    pm::test::TempDir dir;
    pm::test::writeBytes(dir.file("english.xml"),
                         messagesFile("English", 9, "<IDS_A>Next</IDS_A><IDS_B>Back</IDS_B>"));
    pm::test::writeBytes(dir.file("german.xml"), messagesFile("German", 7, "<IDS_A>Weiter</IDS_A>"));
    // Six bytes without a complete element, which is where "6 bytes, No root element" in the
    // expected error comes from.
    pm::test::writeBytes(dir.file("broken.xml"), "<PMR70");
    // Opening a named pipe for reading normally blocks until a writer comes, so a step that simply
    // opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("pipe.xml").c_str(), 0600), 0);
    // The program's messages files: the one named after Danish is a pipe,
    // which the program could not read to tell which language it speaks.
    std::filesystem::create_directories(dir.file("data/Languages"));
    ASSERT_EQ(::mkfifo(dir.file("data/Languages/Danish.xml").c_str(), 0600), 0);
    CDirectoryManager folders(CDirectoryManager::Roots{dir.file("data"), dir.file("user"),
                                                       dir.file("documents")});

    struct Language
    {
        const char *name;
        int isDefault;
        std::string msgFile;
    };
    struct Row
    {
        const char *why;
        std::vector<Language> languages;
        int result;
        std::vector<std::string> lines;
        // The default flag follows as a third part, as in "German:Weiter:0".
        std::vector<std::string> tables; // name: first message text
    };
    // In the first row English moves ahead of German and French, which keep their order. Dutch is
    // flagged as default too, but comes after English and gets neither a line nor a table. Danish
    // names no file, and the pipe found under its name counts as unreadable: that means default
    // texts here, but error 2082 in the last row, where Danish is the default. English without a
    // file gives 2081 instead, as the data folder has no file of that name.
    const Row rows[] = {
        {"the default first; a missing or broken file takes the default texts",
         {{"German", 0, dir.file("german.xml")},
          {"French", 0, dir.file("gone.xml")},
          {"English", 1, dir.file("english.xml")},
          {"Dutch", 1, dir.file("broken.xml")},
          {"Danish", 0, ""}},
         0,
         {"Processing language modules...",
          "> Default language added: English (" + dir.file("english.xml") + ")",
          "> Language added: German (" + dir.file("german.xml") + ")",
          "> Language added: French (Using default language strings)",
          "> Language added: Danish (Using default language strings)"},
         {"English:Next:1", "German:Weiter:0", "French:Next:0", "Danish:Next:0"}},
        {"no default", {{"German", 0, dir.file("german.xml")}}, 2080,
         {"Processing language modules...",
          "Error 2080: There is no default language specified for the project."},
         {}},
        {"a default without messages file", {{"English", 1, ""}}, 2081,
         {"Processing language modules...",
          "Error 2081: Default language \"English\" does not have a messages file specified."},
         {}},
        {"an unreadable default file", {{"English", 1, dir.file("broken.xml")}}, 2082,
         {"Processing language modules...",
          "Error 2082: Failed to read default messages file: " + dir.file("broken.xml") +
              " (6 bytes, No root element)."},
         {}},
        {"a default file that is a pipe", {{"English", 1, dir.file("pipe.xml")}}, 2082,
         {"Processing language modules...",
          "Error 2082: Failed to read default messages file: " + dir.file("pipe.xml") +
              " (Not a regular file: a named pipe)."},
         {}},
        {"the program's file of the default language is a pipe", {{"Danish", 1, ""}}, 2082,
         {"Processing language modules...",
          "Error 2082: Failed to read default messages file: " +
              dir.file("data/Languages/Danish.xml") + " (Not a regular file: a named pipe)."},
         {}},
    };
    for (const Row &row : rows) {
        // A new builder for each row keeps the lines and languages of one row out of the next.
        RecordingBuilder builder;
        builder.SetFolders(folders);
        CPMRLanguageMapList &languages = builder.Context().project.m_Languages;
        for (const Language &l : row.languages) {
            languages.push_back(std::make_unique<CPMRLanguageMap>());
            languages.back()->m_name = l.name;
            languages.back()->m_default = l.isDefault;
            languages.back()->m_msgFile = l.msgFile;
        }
        CPMRLanguageFileList &tables = builder.Context().outputs.setupLanguages;
        // No row expects this empty table, so the step has to drop it even when it ends with an
        // error.
        tables.push_back(std::make_unique<CPMRLanguageFile>()); // left from an earlier build
        EXPECT_EQ(pm::ProcessLanguageModules(builder.Context(), builder), row.result) << row.why;
        EXPECT_EQ(builder.lines, row.lines) << row.why;
        std::vector<std::string> got;
        // A table without messages gives an empty text here, so it shows up as a mismatch instead
        // of an access past the end.
        for (const auto &t : tables)
            got.push_back(t->m_map.m_name + ":" +
                          (t->m_messages.empty() ? "" : t->m_messages[0]->m_text) + ":" +
                          std::to_string(t->m_map.m_default));
        EXPECT_EQ(got, row.tables) << row.why;
    }
}

} // namespace
