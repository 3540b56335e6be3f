/*
 * Drives spell checking from dictionary files up to correction while typing. The fixture writes
 * small Hunspell word lists into a temporary folder; tests open them directly or through
 * preferences, then ask about single words or run the interactive check, whose questions a
 * scripted prompt answers from a queue. Correction while typing runs through a linked text field
 * instead: the field inserts a character and notifies the checker, which reads the text and edits
 * it through the same interface. Messages to the user land in a recorder that the fixture installs
 * for its lifetime. The last tests cover word splitting and the custom word list format without a
 * checker.
 */
#include "scripting/spelling/CSpellChecker.h"
#include "scripting/spelling/CustomDictionary.h"
#include "scripting/spelling/SpellingPreferences.h"
#include "scripting/spelling/SpellingText.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sys/stat.h>

namespace {

// True for whatever stat() can reach, folders included; a failure of any kind, such as a denied
// path, counts as absent.
bool fileExists(const std::string &path)
{
    // The keyword struct is needed here, because stat is also the name of the function called
    // below.
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0;
}

// Answers each question with the next answer and keeps the questions.
struct ScriptedPrompt : pm::SpellPrompt
{
    // Once the queue is empty the answer is Ignore, so a check runs to its end and a test need
    // only list the answers that matter to it. The question is stored first, so those answered by
    // default can be examined too.
    pm::SpellAnswer ask(const pm::SpellQuestion &question) override
    {
        questions.push_back(question);
        if (answers.empty())
            return {pm::SpellAnswer::Ignore, {}};
        // Copied before the pop, which destroys the queue's front element.
        pm::SpellAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<pm::SpellAnswer> answers;
    std::vector<pm::SpellQuestion> questions;
};

// Gives each test its own folder, dictionaries and recorder, so words added or files written in
// one test do not reach another. Only the "data" folder is created; a test that writes below
// "user" has to make that folder itself.
class SpellCheckerTest : public ::testing::Test
{
protected:
    SpellCheckerTest()
        : scoped(interaction)
    {
        // A UTF-8 dictionary and a Latin-1 one, each an .aff/.dic pair.
        ::mkdir(dir.file("data").c_str(), 0755);
        // SET names the encoding of the word list, and TRY lists the letters Hunspell tries when
        // it builds suggestions.
        pm::test::writeBytes(dir.file("small.aff"), "SET UTF-8\nTRY esianrtolcdugmfphbyvkw\n");
        // The first line is the number of words. Ordinary words such as "is" and "and" are absent,
        // so the checks below ask about them as unknown.
        pm::test::writeBytes(dir.file("small.dic"),
                             "6\nhello\nworld\ncolour\nsetup\nthe\nfolder\n");
        pm::test::writeBytes(dir.file("latin.aff"), "SET ISO8859-1\nTRY esianrtolcdugmfphbyvkw\n");
        // E9 and EF are single Latin-1 bytes for the accented letters. In the UTF-8 text handed to
        // the checker the same letters take two bytes, C3 A9 and C3 AF.
        pm::test::writeBytes(dir.file("latin.dic"), "2\ncaf\xE9\nna\xEFve\n");
        pm::test::writeBytes(dir.file("data/Custom.dic"), "Pellmoor\n");
        files.userCustomDictionary = dir.file("user/Custom.dic");
        files.defaultCustomDictionary = dir.file("data/Custom.dic");
        files.programDictionary = dir.file("data/SpellUS.lex");
        folders.userFolder = dir.file("user");
        folders.tempFolder = dir.path();
        folders.dataFolder = dir.file("data");
    }

    // Runs the interactive check and returns the corrected text. The call itself must answer 0
    // whether the user finishes or cancels; the outcome is in status, 0 for finished and 1 for
    // cancelled. Status starts at -1, so a call that leaves it unset fails.
    std::string check(CSpellChecker &checker, const std::string &text, ScriptedPrompt &prompt,
                      int expectedStatus = 0)
    {
        int status = -1;
        std::string corrected;
        EXPECT_EQ(checker.CheckText(text, status, corrected, prompt), 0);
        EXPECT_EQ(status, expectedStatus);
        return corrected;
    }

    pm::test::TempDir dir;
    pm::SpellingFiles files;
    CPreferences::Folders folders;
    pm::IniSettingsProfile profile;
    // Declared before scoped, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the recorder outlives the object that refers to it.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped;
};

TEST_F(SpellCheckerTest, OpeningDictionariesAnswersTheCheckersCodes)
{
    // This list has an .aff beside it, so its bad first line is the only cause of the 302, unlike
    // lonely.dic, whose count is fine.
    pm::test::writeBytes(dir.file("words.dic"), "not a count\nhello\n");
    pm::test::writeBytes(dir.file("words.aff"), "SET UTF-8\n");
    pm::test::writeBytes(dir.file("lonely.dic"), "1\nhello\n");
    pm::test::writeBytes(dir.file("old.lex"), "LEX");
    struct Row
    {
        std::string path;
        int result;
        const char *why;
    };
    // One checker takes these rows in order. The first four fail and must leave nothing open,
    // small.dic then opens, and its second opening succeeds without adding an entry. The last row
    // is refused because small.dic has already fixed the encoding as UTF-8. The count below is
    // therefore 1.
    const Row rows[] = {
        {dir.file("missing.dic"), 301, "a file that does not exist"},
        {dir.file("words.dic"), 302, "a word list without its count"},
        {dir.file("lonely.dic"), 302, "no .aff beside the .dic"},
        {dir.file("old.lex"), 302, "a LEX file we cannot read"},
        {dir.file("small.dic"), 0, "a dictionary by its .dic"},
        {dir.file("small.dic"), 0, "one open already: nothing changes"},
        {dir.file("latin.aff"), 327, "another encoding than the one open"},
    };
    CSpellChecker checker(dir.path());
    for (const Row &row : rows)
        EXPECT_EQ(checker.OpenDictionary(row.path), row.result) << row.why;
    int count = 0;
    checker.GetDictionaryCount(count);
    EXPECT_EQ(count, 1);
    std::string path;
    // Positions start at 1, so both 0 and 2 are out of range with one dictionary open.
    EXPECT_EQ(checker.GetDictionaryPath(1, path), 0);
    EXPECT_EQ(path, dir.file("small.dic"));
    EXPECT_EQ(checker.GetDictionaryPath(2, path), 304) << "past the count";
    EXPECT_EQ(checker.GetDictionaryPath(0, path), 304);
    EXPECT_EQ(checker.OpenCustomDictionary(dir.file("none.dic")), 301);
    // C3 starts a two-byte UTF-8 character, but "(" cannot continue it, so the list is not valid
    // UTF-8 and is refused whole despite its good first line.
    pm::test::writeBytes(dir.file("damaged.dic"), "ok\n\xC3(\n");
    EXPECT_EQ(checker.OpenCustomDictionary(dir.file("damaged.dic")), 302);
}

TEST_F(SpellCheckerTest, WordsAreCheckedInTheDictionarysOwnEncodingAndByTheOptions)
{
    CSpellChecker checker(dir.path());
    ASSERT_EQ(checker.OpenDictionary(dir.file("latin.dic")), 0);
    struct Row
    {
        const char *word;
        bool known;
        const char *why;
    };
    // The fourth word ends in the euro sign, which ISO 8859-1 has no byte for, so it cannot be
    // converted for the lookup. "cafe" shows that the accent counts: it is not taken for the
    // accented word in the list.
    const Row rows[] = {
        {"caf\xC3\xA9", true, "UTF-8 text meets a Latin-1 word list"},
        {"Caf\xC3\xA9", true, "capitalised"},
        {"na\xC3\xAFve", true, ""},
        {"caf\xE2\x82\xAC", false, "a character Latin-1 cannot hold: unknown, never dropped"},
        {"cafe", false, ""},
        {"XYZZY", true, "upper case ignored"},
        {"abc123", true, "words with numbers ignored"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(checker.IsKnown(row.word), row.known) << row.word << ": " << row.why;
    // A word that cannot be converted must also pass through Suggest() without trouble; what comes
    // back is not examined.
    EXPECT_NO_FATAL_FAILURE(checker.Suggest("caf\xE2\x82\xAC"));
    const auto suggestions = checker.Suggest("cafe");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "caf\xC3\xA9"), suggestions.end())
        << "suggestions come back as UTF-8";

    // With both options off the same two words become unknown, which shows that the options
    // accepted them and not the word list.
    checker.SetIgnoreWordsInUppercase(false);
    checker.SetIgnoreWordsWithNumbers(false);
    EXPECT_FALSE(checker.IsKnown("XYZZY"));
    EXPECT_FALSE(checker.IsKnown("abc123"));
}

TEST_F(SpellCheckerTest, TheSystemsEnglishStandsForTheStoredSpellUsLex)
{
    // Depends on a dictionary installed on the machine, so the test is skipped where that is
    // absent.
    if (!fileExists("/usr/share/hunspell/en_US.dic"))
        GTEST_SKIP() << "hunspell-en-us is not installed (scripts/install-deps adds it)";
    // No folder is given, so the system's dictionaries are used. The checker made further down
    // gets the temporary folder instead, and the same file name then answers 301.
    CSpellChecker checker;
    ASSERT_EQ(checker.OpenDictionary("C:\\Program Files\\Pellmoor 9\\Data\\SpellUS.lex"), 0);
    EXPECT_TRUE(checker.IsKnown("installer"));
    EXPECT_FALSE(checker.IsKnown("instaler"));
    const auto suggestions = checker.Suggest("instaler");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "installer"), suggestions.end());
    std::string path;
    checker.GetDictionaryPath(1, path);
    EXPECT_EQ(path, "C:\\Program Files\\Pellmoor 9\\Data\\SpellUS.lex") << "kept as stored";
    CSpellChecker elsewhere(dir.path());
    EXPECT_EQ(elsewhere.OpenDictionary("SpellUS.lex"), 301) << "no en_US in that folder";
}

TEST_F(SpellCheckerTest, AMissingDictionaryIsReportedAndTheNextStillOpens)
{
    CPreferences prefs(profile, folders);
    // Three entries, three outcomes: the first does not exist, the second opens silently, and the
    // third has neither a count nor an .aff. That gives two messages, in the order of the list.
    prefs.m_Dictionaries = {dir.file("missing.dic"), dir.file("small.dic"), dir.file("bad.dic")};
    pm::test::writeBytes(dir.file("bad.dic"), "x");
    CSpellChecker checker(dir.path());
    pm::SetUpSpellChecker(checker, &prefs, files);
    ASSERT_EQ(interaction.messages.size(), 2u);
    EXPECT_EQ(interaction.messages[0].text, "Specified dictionary file does not exist.");
    EXPECT_EQ(interaction.messages[0].caption, dir.file("missing.dic"));
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);
    EXPECT_EQ(interaction.messages[1].text,
              "Specified dictionary file is not a valid LEX dictionary.");
    EXPECT_TRUE(checker.IsKnown("hello")) << "the next one opened";

    // The open dictionaries go back in the checker's order; nothing is written.
    pm::test::writeBytes(dir.file("second.aff"), "SET UTF-8\n");
    pm::test::writeBytes(dir.file("second.dic"), "1\nzebra\n");
    ASSERT_EQ(checker.OpenDictionary(dir.file("second.dic")), 0);
    // Replaces the stored list with what is open, so the two entries that failed drop out and
    // second.dic, opened by hand, joins at the end.
    pm::SaveSpellingState(checker, &prefs);
    EXPECT_EQ(prefs.m_Dictionaries,
              (std::vector<std::string>{dir.file("small.dic"), dir.file("second.dic")}));
    EXPECT_FALSE(fileExists(dir.file("user/Preferences.xml")))
        << "the document's preferences are saved by the document alone";
}

TEST_F(SpellCheckerTest, AddedWordsReachCustomDicAndEveryOtherField)
{
    CPreferences prefs(profile, folders);
    prefs.m_Dictionaries = {dir.file("small.dic")};
    ASSERT_TRUE(prefs.m_CustDictionaries.empty());
    ::mkdir(dir.file("user").c_str(), 0755);
    // Setting up the first checker also fills the empty preferences: the user's Custom.dic becomes
    // the one custom dictionary and the one used last.
    CSpellChecker first(dir.path());
    pm::SetUpSpellChecker(first, &prefs, files);
    EXPECT_EQ(pm::test::readBytes(files.userCustomDictionary), "Pellmoor\n")
        << "copied from the data folder on first use";
    EXPECT_EQ(prefs.m_CustDictionaries, std::vector<std::string>{files.userCustomDictionary});
    EXPECT_EQ(prefs.m_LastCustDict, files.userCustomDictionary);

    // Set up before the word is added, so knowing it later can only come from the first checker's
    // addition and not from reading the file at opening.
    CSpellChecker second(dir.path());
    pm::SetUpSpellChecker(second, &prefs, files);
    EXPECT_FALSE(second.IsKnown("Brackwater"));

    ScriptedPrompt prompt;
    // One answer is enough: "Hello" is in the dictionary in lower case and already has its
    // capital, so only "Brackwater" raises a question. Adding a word leaves the text as it was.
    prompt.answers = {{pm::SpellAnswer::Add, {}}};
    EXPECT_EQ(check(first, "Hello Brackwater", prompt), "Hello Brackwater");
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0].word, "Brackwater");
    EXPECT_EQ(pm::test::readBytes(files.userCustomDictionary), "Pellmoor\nBrackwater\n");
    EXPECT_TRUE(second.IsKnown("Brackwater")) << "a second field knows it at once";
    EXPECT_TRUE(second.IsKnown("BRACKWATER"));

    // A custom word is offered for a near miss unless only the main dictionaries suggest.
    auto near = second.Suggest("Brakwater");
    EXPECT_NE(std::find(near.begin(), near.end(), "Brackwater"), near.end());
    // The same misspelling is tried again; now the added word must be missing, since it lives only
    // in the custom dictionary.
    second.SetSuggestFromMainDictionariesOnly(true);
    near = second.Suggest("Brakwater");
    EXPECT_EQ(std::find(near.begin(), near.end(), "Brackwater"), near.end());
}

TEST_F(SpellCheckerTest, TheInteractiveCheckAsksAboutEachWordThatNeedsIt)
{
    CSpellChecker checker(dir.path());
    ASSERT_EQ(checker.OpenDictionary(dir.file("small.dic")), 0);
    // Switched off so that texts starting in lower case raise no capitalization questions and the
    // lists below hold spelling questions only.
    checker.SetCapitalizeSentence(false);

    // Ignore All: the second "wrld" is not asked about; Ignore asks again.
    ScriptedPrompt ignoring;
    // IgnoreAll goes to the first "wrld" and covers the second, and Ignore goes to "and". The
    // queue is then empty, so both "helo" get the default Ignore, and the second is asked about
    // again. The first offset is 6, just past "hello ".
    ignoring.answers = {{pm::SpellAnswer::IgnoreAll, {}}, {pm::SpellAnswer::Ignore, {}}};
    check(checker, "hello wrld, wrld and helo helo", ignoring);
    std::vector<std::string> asked;
    for (const auto &q : ignoring.questions)
        asked.push_back(q.word);
    EXPECT_EQ(asked, (std::vector<std::string>{"wrld", "and", "helo", "helo"}));
    EXPECT_EQ(ignoring.questions[0].offset, 6u);
    EXPECT_FALSE(ignoring.questions[0].suggestions.empty());

    // A correction longer than the word is kept whole, and the check goes on after it.
    ScriptedPrompt changing;
    // "stp" becomes "setup folder", "is" is left alone and "colr" becomes "colour". The inserted
    // words raise no question of their own, so there are three questions, and the last already
    // shows the first correction in its text.
    changing.answers = {{pm::SpellAnswer::Change, "setup folder"},
                        {pm::SpellAnswer::Ignore, {}},
                        {pm::SpellAnswer::Change, "colour"}};
    EXPECT_EQ(check(checker, "the stp is colr", changing), "the setup folder is colour");
    ASSERT_EQ(changing.questions.size(), 3u);
    EXPECT_EQ(changing.questions[1].word, "is");
    EXPECT_EQ(changing.questions[2].text, "the setup folder is colr")
        << "asked on the text so far";

    // Cancel: nothing changes.
    ScriptedPrompt cancelling;
    // The first answer has already changed "colr" when the second cancels, yet the original text
    // must come back, with status 1.
    cancelling.answers = {{pm::SpellAnswer::Change, "colour"}, {pm::SpellAnswer::Cancel, {}}};
    EXPECT_EQ(check(checker, "colr stp", cancelling, 1), "colr stp");

    // Without "always suggest" the question comes without suggestions.
    checker.SetAlwaysSuggest(false);
    ScriptedPrompt plain;
    check(checker, "wrold", plain);
    ASSERT_EQ(plain.questions.size(), 1u);
    EXPECT_TRUE(plain.questions[0].suggestions.empty());
}

TEST_F(SpellCheckerTest, SentencesAndAddressesFollowTheirOptions)
{
    CSpellChecker checker(dir.path());
    ASSERT_EQ(checker.OpenDictionary(dir.file("small.dic")), 0);
    // "hello" opens the text and "the" follows a full stop and a blank, so each is asked about for
    // its capital. The misspelt "wrld" occurs only inside addresses and raises no question while
    // those are ignored.
    const std::string text =
        "hello world. the setup http://wrld.example/x C:\\wrld\\setup me@wrld.org";
    ScriptedPrompt prompt;
    check(checker, text, prompt);
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(prompt.questions[0].kind, pm::SpellQuestion::Capitalization);
    EXPECT_EQ(prompt.questions[0].word, "hello");
    EXPECT_EQ(prompt.questions[0].suggestions, std::vector<std::string>{"Hello"});
    EXPECT_EQ(prompt.questions[1].word, "the");

    // Now the addresses are split into words like other text, while the lower-case sentence starts
    // pass. "setup" inside the path is in the dictionary, so it is missing from the expected list.
    checker.SetCapitalizeSentence(false);
    checker.SetIgnoreInternetAndFileAddresses(false);
    ScriptedPrompt addresses;
    check(checker, text, addresses);
    std::vector<std::string> asked;
    for (const auto &q : addresses.questions)
        asked.push_back(q.word);
    EXPECT_EQ(asked, (std::vector<std::string>{"http", "wrld", "example", "x", "wrld", "me",
                                               "wrld", "org"}))
        << "every piece checked; \"C\" is upper case";
}

// A field of text with a caret, as an edit field links itself to its checker.
class TextField : public pm::LinkedTextControl
{
public:
    std::string GetText() const override { return text; }
    std::size_t GetCaret() const override { return caret; }
    // Offset and length count bytes. The new caret comes from the checker, which has to allow for
    // a change of length: turning "dont" into "don't" moves it one byte further.
    void ReplaceText(std::size_t offset, std::size_t length, std::string_view with,
                     std::size_t newCaret) override
    {
        text.replace(offset, length, with);
        caret = newCaret;
        ++replacements;
    }
    // Types one character at the caret and lets the checker look at it.
    void type(CSpellChecker &checker, std::string_view typed)
    {
        // Goes byte by byte, so a two-byte letter reaches the checker as two calls, and after the
        // first the text ends in half a character. The caret moves before the call, so the checker
        // finds it behind the new byte.
        for (char c : typed) {
            text.insert(caret, 1, c);
            ++caret;
            checker.AutoCorrectTyped(std::string_view(&c, 1));
        }
    }
    std::string text;
    // A byte offset into text, between 0 and its size.
    std::size_t caret = 0;
    // Counts the edits made by the checker, so a test can tell text that was never touched from
    // text that was changed back.
    int replacements = 0;
};

TEST(CorrectionAsYouType, SlipsTwoCapitalsAndSentenceStartsAreCorrectedAtTheWordsEnd)
{
    struct Row
    {
        const char *typed;
        const char *result;
        const char *why;
    };
    // Correction waits for the character that ends a word. In "the teh " the first blank turns
    // "the" into "The" as the start of the text, and the second turns "teh" into "the". In "x =
    // dont!" the "!" ends the word, and the inserted apostrophe makes the result a byte longer
    // than what was typed.
    const Row rows[] = {
        {"the teh ", "The the ", "a slip of the list, and the text's first word"},
        {"Teh cat", "The cat", "a capital slip keeps its capital"},
        {"teh", "teh", "nothing before the word ends"},
        {"THe end. it is", "The end. It is", "two capitals, and a sentence after a blank"},
        {"see setup.exe now", "See setup.exe now", "a dot without a blank starts no sentence"},
        {"TEH OK, IBM ", "TEH OK, IBM ", "words in capitals stay"},
        {"x = dont!", "X = don't!", "punctuation ends a word too"},
        {"caf\xC3\xA9 adn tea ", "Caf\xC3\xA9 and tea ", "after a word of two-byte letters"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // A fresh checker and field for each row, since leftover text would change what counts as
        // the start of a sentence.
        CSpellChecker checker;
        TextField field;
        checker.SetLinkedTextControlHandle(&field);
        checker.SetAutoCorrectTextAsYouType(true);
        checker.InitializeAutoCorrection(0);
        field.type(checker, row.typed);
        EXPECT_EQ(field.text, row.result);
        EXPECT_EQ(field.caret, field.text.size()) << "the caret stays behind what was typed";
    }

    CSpellChecker off;
    TextField field;
    off.SetLinkedTextControlHandle(&field);
    off.InitializeAutoCorrection(0);
    field.type(off, "teh end ");
    EXPECT_EQ(field.text, "teh end ") << "correction as you type starts off";
    off.SetAutoCorrectTextAsYouType(true);
    // Loads the other list in place of the first, which would have turned this "teh" into "the".
    // The replacement count stays 0 across both halves: with the option off, and with nothing to
    // correct.
    off.InitializeAutoCorrection(1);
    off.SetCapitalizeSentence(false);
    field.type(off, "teh ");
    EXPECT_EQ(field.text, "teh end teh ") << "an empty list and no capitals";
    EXPECT_EQ(field.replacements, 0);
}

TEST(SpellingText, WordsOfAText)
{
    struct Row
    {
        const char *text;
        std::vector<std::string> words;
    };
    // An apostrophe belongs to a word only between letters, so "don't" stays whole while the
    // quotes around "quoted" fall away. Digits alone make no word, but "abc123" is one. The three
    // bytes E2 80 A6 are an ellipsis and end the word before them, and a lone C3 acts as a
    // separator instead of stopping the split.
    const Row rows[] = {
        {"", {}},
        {"don't stop", {"don't", "stop"}},
        {"'quoted' -- 1234 abc123", {"quoted", "abc123"}},
        {"na\xC3\xAFve caf\xC3\xA9\xE2\x80\xA6", {"na\xC3\xAFve", "caf\xC3\xA9"}},
        {"two-part", {"two", "part"}},
        {"bad \xC3 byte", {"bad", "byte"}},
    };
    for (const Row &row : rows) {
        std::vector<std::string> words;
        // Offsets and lengths are in bytes, so they cut the original string directly, even after
        // accented letters.
        for (const auto &w : pm::spellingWords(row.text, true))
            words.emplace_back(std::string(row.text).substr(w.offset, w.length));
        EXPECT_EQ(words, row.words) << row.text;
    }
}

TEST(CustomDictionary, WordListsAreReadAsUtf8Text)
{
    struct Row
    {
        std::string bytes;
        bool valid;
        std::vector<std::string> words;
    };
    // In the second row the byte order mark is dropped, both kinds of line break are accepted, the
    // empty line is skipped, the blanks around "three" are trimmed and the repeated "two" is kept
    // once. Invalid input gives no words at all, not those before the bad byte. The last row
    // passes a length of 3, since a plain literal would end at its zero byte.
    const Row rows[] = {
        {"", true, {}},
        {"\xEF\xBB\xBFone\r\ntwo\n\n  three \ntwo", true, {"one", "two", "three"}},
        {"caf\xC3\xA9\n", true, {"caf\xC3\xA9"}},
        {"caf\xE9\n", false, {}},
        {std::string("a\0b", 3), false, {}},
    };
    for (const Row &row : rows) {
        std::vector<std::string> words;
        EXPECT_EQ(pm::CustomDictionary::parse(row.bytes, words), row.valid) << row.bytes;
        EXPECT_EQ(words, row.words) << row.bytes;
    }
    // The last word gets its line break too, so a word appended later starts on its own line.
    EXPECT_EQ(pm::CustomDictionary::format({"a", "b"}), "a\nb\n");
}

} // namespace
