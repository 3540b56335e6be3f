/*
 * Drives a property sheet through tab changes, OK, Cancel and colour picking, and checks which
 * page hooks run and in what order. Each test page appends its tag and the hook's name to one log
 * shared by the whole sheet, so a test can clear the log, take one step and compare the exact
 * sequence. Pages are set up when they are first shown, so the order of activation decides which
 * of them take part later. A refused page raises a modal message box, and a step expected to be
 * refused has to run through the helper that answers it.
 */
#include "desktop/common/sheets/CBWPropertyPage.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page with one name field that must not be empty; it records what the
// sheet asked of it.
class NamePage : public CBWPropertyPage
{
public:
    // The log is held by reference, so it must outlive the page.
    NamePage(std::string value, std::vector<std::string> &calls, std::string tag)
        : m_value(std::move(value)), m_calls(calls), m_tag(std::move(tag))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Name:")));
        m_edit = new QLineEdit(this);
        layout->addWidget(m_edit);
        // The tests reach this field as the second QLineEdit child, so it has to be created after
        // the name field.
        layout->addWidget(new QLineEdit(this)); // something else to hold the focus
    }

    void OnInitDialog() override
    {
        m_calls.push_back(m_tag + " init");
        m_edit->setText(QString::fromStdString(m_value));
    }
    void OnSetActive() override { m_calls.push_back(m_tag + " active"); }
    // Logs before checking, so a refused attempt shows up too. A name of blanks alone is refused,
    // but an accepted one is stored untrimmed. The stored value changes only after the check has
    // passed.
    bool OnKillActive() override
    {
        m_calls.push_back(m_tag + " leave");
        if (m_edit->text().trimmed().isEmpty())
            return Refuse(m_edit, QStringLiteral("The name cannot be empty."));
        m_value = m_edit->text().toStdString();
        return true;
    }
    // Nothing is copied here, because leaving the page has already stored the name.
    void OnOK() override { m_calls.push_back(m_tag + " ok"); }
    void OnCancel() override { m_calls.push_back(m_tag + " cancel"); }
    // Keeps a list instead of the last colour, so that a test can tell one pick from two.
    void OnPickColor(const QColor &colour) override { m_picked.push_back(colour); }

    QLineEdit *m_edit;
    std::string m_value;
    std::vector<std::string> &m_calls;
    std::string m_tag;
    std::vector<QColor> m_picked;
};

// The log is declared before the sheet and is therefore destroyed after it, which keeps the pages'
// references valid while the sheet is torn down.
struct Sheet
{
    explicit Sheet(QWidget *parent = nullptr)
        : sheet(QStringLiteral("Properties"), parent, 0, 360, 240)
    {
        first = new NamePage("setup.exe", calls, "general");
        second = new NamePage("Shortcut", calls, "shortcut");
        third = new NamePage("never shown", calls, "notes");
        sheet.AddPage(first, QStringLiteral("General"));
        sheet.AddPage(second, QStringLiteral("Shortcut"));
        sheet.AddPage(third, QStringLiteral("Notes"));
        sheet.AddPage(new QLabel(QStringLiteral("A plain page")), QStringLiteral("Plain"));
    }

    std::vector<std::string> calls;
    CBWResizePropSheet sheet;
    NamePage *first;
    NamePage *second;
    NamePage *third;
};

// Answers the refusal that the next step brings up and returns its text.
QString answerNotice(const std::function<void()> &step, QString *caption = nullptr)
{
    QString text;
    // The driver must exist before the step runs, since the step does not return until the message
    // box is closed. A failed assertion inside the lambda leaves just the lambda, not the test.
    pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        text = box->text();
        if (caption)
            *caption = box->windowTitle();
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        pm::test::clickButton(dialog, QStringLiteral("OK"));
    });
    step();
    // Catches a step that was let through without any message; the returned text would then be
    // empty.
    EXPECT_TRUE(driver.ran());
    return text;
}

TEST(SheetPages, APageThatRefusesKeepsItsTabTheSheetAndTheFocus)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    Sheet s;
    s.sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.sheet, pm::test::kEventGuardMs));
    EXPECT_EQ(s.calls, (std::vector<std::string>{"general init", "general active"}));

    s.first->m_edit->clear();
    s.first->findChildren<QLineEdit *>().at(1)->setFocus(); // the user was elsewhere
    // Without this precondition the later focus check would prove nothing, as the name field might
    // have had the focus all along.
    ASSERT_NE(s.sheet.focusWidget(), s.first->m_edit);
    QString caption;
    const QString text = answerNotice(
        [&] { s.sheet.TabControl()->setCurrentIndex(1); }, &caption);
    EXPECT_EQ(text, QStringLiteral("The name cannot be empty."));
    EXPECT_EQ(caption, QStringLiteral("Notice"));
    EXPECT_EQ(s.sheet.GetActiveIndex(), 0) << "the refusing page keeps its tab";
    EXPECT_FALSE(s.second->IsInitialised()) << "the other page was never reached";
    EXPECT_EQ(s.sheet.focusWidget(), s.first->m_edit);

    // OK is refused the same way and the sheet stays open.
    s.first->findChildren<QLineEdit *>().at(1)->setFocus();
    answerNotice([&] { s.sheet.Buttons()->button(QDialogButtonBox::Ok)->click(); });
    EXPECT_TRUE(s.sheet.isVisible());
    // A result of 0 is also what a dialog starts with, so the visibility check above is what shows
    // that the sheet stayed open.
    EXPECT_EQ(s.sheet.result(), 0);
    EXPECT_EQ(s.sheet.focusWidget(), s.first->m_edit);

    // A good value lets the page go.
    s.first->m_edit->setText(QStringLiteral("setup2.exe"));
    s.sheet.TabControl()->setCurrentIndex(1);
    EXPECT_EQ(s.sheet.GetActiveIndex(), 1);
    EXPECT_EQ(s.first->m_value, "setup2.exe");
    EXPECT_TRUE(s.second->IsInitialised());
    s.sheet.reject();
}

// The second page was checked when the sheet moved off it, so OK checks just the active page. The
// write-back then follows tab order, not the order of visits: the second page was shown first, yet
// its entry comes last.
TEST(SheetPages, OkChecksTheActivePageThenWritesBackEveryPageShown)
{
    Sheet s;
    s.sheet.SetActivePage(1); // the start page, chosen before the sheet shows
    s.sheet.show();
    s.sheet.SetActivePage(0);
    s.sheet.SetActivePage(3); // a plain page takes part in nothing
    s.sheet.SetActivePage(0);
    // Drops the entries of the page changes above, leaving just what accept itself causes.
    s.calls.clear();
    s.sheet.accept();
    EXPECT_EQ(s.calls, (std::vector<std::string>{"general leave", "general ok", "shortcut ok"}))
        << "the notes page was never shown: it is neither checked nor written";
    EXPECT_EQ(s.third->m_value, "never shown");
    EXPECT_EQ(s.sheet.result(), int(QDialog::Accepted));
    EXPECT_EQ(s.sheet.m_nLastActivePage, 0);
}

TEST(SheetPages, CancelWritesNothingAndChecksNothing)
{
    Sheet s;
    s.sheet.show();
    s.first->m_edit->clear(); // an invalid value does not hold Cancel back
    s.calls.clear();
    s.sheet.reject();
    // The two pages that were never shown get no cancel call either.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"general cancel"}));
    EXPECT_FALSE(s.sheet.isVisible());
    EXPECT_EQ(s.first->m_value, "setup.exe");
}

TEST(SheetPages, AColourPickedInTheMainWindowReachesTheActivePage)
{
    QWidget main;
    main.setGeometry(50, 50, 400, 300);
    auto *swatch = new QLabel(&main);
    swatch->setGeometry(20, 20, 60, 40);
    // A label does not paint its background by default; without this the palette colour would not
    // be on screen to be picked.
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x80, 0xC0));
    swatch->setPalette(palette);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, pm::test::kEventGuardMs));

    Sheet s(&main);
    s.sheet.show();
    // The main window spans x from 50 to 450, so at 500 the sheet does not cover the swatch.
    s.sheet.move(500, 50);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.sheet, pm::test::kEventGuardMs));
    // The first page still holds a valid name, so it lets go and the second page becomes the
    // receiver of the colour.
    s.sheet.SetActivePage(1);

    // Off: nothing is captured.
    const QPoint onSwatch = swatch->mapToGlobal(QPoint(30, 20));
    s.sheet.CheckPickCursor(onSwatch);
    EXPECT_FALSE(s.sheet.IsPickCaptured());

    s.sheet.SetPickColorMode(true);
    // Inside the sheet nothing changes; outside it the sheet holds the mouse.
    s.sheet.CheckPickCursor(s.sheet.frameGeometry().center());
    EXPECT_FALSE(s.sheet.IsPickCaptured());
    s.sheet.CheckPickCursor(onSwatch);
    EXPECT_TRUE(s.sheet.IsPickCaptured());
    // Back inside: released.
    s.sheet.CheckPickCursor(s.sheet.frameGeometry().center());
    EXPECT_FALSE(s.sheet.IsPickCaptured());

    // The timer does the same with the cursor.
    QCursor::setPos(onSwatch);
    // The capture was released just above and no direct check is made here, so it can only come
    // from the sheet's own timer while this wait runs the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(s.sheet.IsPickCaptured(), pm::test::kEventGuardMs);

    // A click on the swatch sends its colour to the active page; the capture ends.
    QTest::mouseClick(&s.sheet, Qt::LeftButton, {}, s.sheet.mapFromGlobal(onSwatch));
    ASSERT_EQ(s.second->m_picked.size(), 1u);
    EXPECT_EQ(s.second->m_picked[0], QColor(0x12, 0x80, 0xC0));
    EXPECT_TRUE(s.first->m_picked.empty());
    EXPECT_FALSE(s.sheet.IsPickCaptured());

    // A click outside the main window picks nothing.
    s.sheet.CheckPickCursor(QPoint(5, 5));
    ASSERT_TRUE(s.sheet.IsPickCaptured());
    QTest::mouseClick(&s.sheet, Qt::LeftButton, {}, s.sheet.mapFromGlobal(QPoint(5, 5)));
    // The count is still 1, from the swatch click. The point (5, 5) lies outside the main window,
    // which starts at (50, 50).
    EXPECT_EQ(s.second->m_picked.size(), 1u);

    // Turning the mode off releases the mouse.
    s.sheet.CheckPickCursor(onSwatch);
    ASSERT_TRUE(s.sheet.IsPickCaptured());
    s.sheet.SetPickColorMode(false);
    EXPECT_FALSE(s.sheet.IsPickCaptured());
    // Asks Qt itself, so that the sheet's own flag is not the sole evidence that the mouse was
    // released.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    s.sheet.reject();
}

} // namespace
