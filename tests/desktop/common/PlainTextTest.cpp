// Text from outside the program in the shared windows: every message box,
// a plain label and a tool tip show it as it was written, no link in it is
// opened, and no direction control turns it round.
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/QtUserInteraction.h"

#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A theme's name as another author may write it: bold text, a picture of
// the user's and a link to one of their files.
const QString kMarkup = QStringLiteral("<b>Bold</b><img src=\"/home/author/private.png\">"
                                       "<a href=\"file:///home/author/secret.txt\">link</a>");

// Either setting is enough to make a link reachable: the label opening it by itself, or the mouse
// or keyboard being able to activate it.
bool linksReachable(const QLabel &label)
{
    return label.openExternalLinks()
           || (label.textInteractionFlags()
               & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard))
                  != 0;
}

TEST(PlainText, EveryMessageBoxShowsAQuotedNameAsWritten)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    QWidget window;
    window.resize(300, 200);
    window.show();
    const QString text =
        QStringLiteral("The following theme could not be found: \"%1\"").arg(kMarkup);
    const std::string utf8 = pm::toUtf8(text);
    pm::QtUserInteraction asked;
    asked.setParentWindow(&window);
    // Each entry opens its box through a call that blocks until the box is closed, so the entries
    // are stored as functions and run one by one below.
    const struct
    {
        const char *why;
        std::function<void()> show;
    } boxes[] = {
        {"a message", [&] { asked.showMessage(utf8, "Missing Theme", pm::MessageIcon::Error); }},
        {"a yes/no question", [&] { (void)asked.askYesNo(utf8, "Missing Theme", false); }},
        {"an OK/Cancel question",
         [&] { (void)asked.askOkCancel(utf8, "Missing Theme", pm::MessageIcon::Warning); }},
        {"a notice", [&] { pm::showNotice(&window, text); }},
        {"a box with buttons and texts of its own",
         [&] {
             QMessageBox box(QMessageBox::Warning, QStringLiteral("Pellmoor"), text,
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                             &window);
             // The second text goes into a label of its own, so the box is made ready after both
             // texts are set.
             box.setInformativeText(text);
             pm::readyMessageBox(box);
             box.exec();
         }},
    };
    for (const auto &box : boxes) {
        SCOPED_TRACE(box.why);
        QString shown;
        // Starts as a value the test does not accept, so a box that was not examined cannot pass
        // the check for plain text.
        Qt::TextFormat format = Qt::AutoText;
        int texts = 0;
        int plain = 0;
        bool links = false;
        // Has to exist before the box is shown, because show does not return while the box is up.
        // The findings are copied into the locals above, as the box is gone when they are
        // compared.
        pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
            auto *message = qobject_cast<QMessageBox *>(&dialog);
            ASSERT_NE(message, nullptr);
            shown = message->text();
            format = message->textFormat();
            for (const QLabel *label : message->findChildren<QLabel *>()) {
                // A message box may also have labels without text, such as the one for its icon;
                // their format does not matter.
                if (label->text().isEmpty())
                    continue;
                ++texts;
                plain += label->textFormat() == Qt::PlainText ? 1 : 0;
                links = links || linksReachable(*label);
            }
        });
        box.show();
        ASSERT_TRUE(driver.ran());
        EXPECT_EQ(shown, text);
        EXPECT_EQ(format, Qt::PlainText);
        // With no label found, 0 plain texts out of 0 would satisfy the next check.
        EXPECT_GT(texts, 0);
        EXPECT_EQ(plain, texts) << "every text of the box is plain";
        EXPECT_FALSE(links) << "no link handed to the desktop";
    }
}

TEST(PlainText, APlainLabelKeepsItsMarkupAndOffersNoLink)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    QWidget window;
    QLabel *label = pm::newPlainLabel(kMarkup, &window);
    EXPECT_EQ(label->text(), kMarkup);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(linksReachable(*label));
    // A label made elsewhere, its links reachable, loses them.
    QLabel linked(&window);
    linked.setOpenExternalLinks(true);
    // TextBrowserInteraction stands for selecting by mouse and for reaching links by mouse and by
    // keyboard. The last two have to go and the first has to stay, so the flags cannot simply be
    // cleared.
    linked.setTextInteractionFlags(Qt::TextBrowserInteraction);
    pm::showAsPlainText(linked);
    // The text is set after the label was made plain, so the setting has to hold for later texts
    // too.
    linked.setText(kMarkup);
    EXPECT_EQ(linked.textFormat(), Qt::PlainText);
    EXPECT_FALSE(linksReachable(linked));
    EXPECT_TRUE(linked.textInteractionFlags() & Qt::TextSelectableByMouse) << "still selectable";
}

// What a tool tip shows: Qt renders it as rich text when it looks like markup.
QString shownTip(const QString &tip)
{
    // Qt makes the same test when it shows a tip, so a text that passes as plain comes back
    // unchanged, and any other goes through the HTML reader and loses its tags and escapes.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Sends each text through plainToolTip and then through the rendering above; what comes out must
// be the text that went in. HTML folds line breaks and runs of blanks into one blank, which is why
// two of the cases contain them.
TEST(PlainText, AToolTipShowsItsTextAsWritten)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    const struct
    {
        const char *why;
        QString text;
    } tips[] = {
        {"a plain text", QStringLiteral("Install order: 3")},
        {"markup with a picture and a link", kMarkup},
        {"an escape Qt would turn into a bracket", QStringLiteral("a &lt;b&gt; c")},
        {"markup over two lines", QStringLiteral("<i>first</i>\nsecond")},
        {"markup and runs of blanks", QStringLiteral("<i>a</i>   b")},
        {"an ampersand and quotes", QStringLiteral("<p>\"Tom\" & 'Jerry'</p>")},
    };
    for (const auto &tip : tips) {
        SCOPED_TRACE(tip.why);
        EXPECT_EQ(shownTip(pm::plainToolTip(tip.text)), tip.text);
    }
    // The round trip alone would also accept a plain text wrapped in markup, so this compares the
    // tip itself.
    EXPECT_EQ(pm::plainToolTip(QStringLiteral("Install order: 3")),
              QStringLiteral("Install order: 3"))
        << "a text that does not look like markup is left as it is";
}

// The controls U+202A to U+202E and U+2066 to U+2069 are removed and the characters around them
// stay. With the override left in, "txt.exe" would be drawn from right to left and read "exe.txt".
// The marks U+200E and U+200F are kept, since ordinary right-to-left text uses them. No
// application is needed, as only strings are handled.
TEST(PlainText, DirectionControlsAreLeftOutOfWhatIsShown)
{
    const struct
    {
        const char *why;
        QString text;
        QString shown;
    } cases[] = {
        {"a right-to-left override", QStringLiteral(u"Safe \u202Etxt.exe"),
         QStringLiteral("Safe txt.exe")},
        {"every embedding, override and isolate",
         QStringLiteral(u"\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069"),
         QStringLiteral("abcdefgh")},
        {"right-to-left letters and marks are kept",
         QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD \u200E(1) \u200F\u0627"),
         QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD \u200E(1) \u200F\u0627")},
        {"nothing to leave out", QStringLiteral("Welcome"), QStringLiteral("Welcome")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(pm::withoutDirectionControls(c.text), c.shown);
    }
}

} // namespace
