// Every button of the settings sheets, the Screen Properties sheets, the
// Preferences and the file properties, pressed by the author in the running
// designer on the sample project: each window a button opens is answered once
// with a value (a file or folder chosen, a colour or font taken, a question
// answered Yes or OK, any other dialog confirmed as it stands) and once with
// Cancel, and afterwards the page that holds the button is still there, shown
// and answering. Nested windows are answered the same way; what an answer
// leaves open is closed. The sanitizers watch every press.
//
// The property grids' "..." buttons are not pressed here: the grid items' own
// table drives each kind of them.

#include "program/CommandLine.h"
#include "program/CommandTable.h"
#include "program/SettingsSheets.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/files/CDesignView.h"
#include "desktop/preferences/CSAPrefsDialog.h"
#include "desktop/preferences/CSAPrefsSubDlg.h"
#include "desktop/screens/editor/gallery/CAddScreenGallery.h"
#include "desktop/screens/editor/lists/CScreenListCtrl.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "desktop/screens/editor/lists/CScreensWhileInstallingPage.h"
#include "document/CDesignDoc.h"

#include "DesignerStart.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How the author answers the windows a press opens.
enum class Answer { Value, Cancel };

const char *nameOf(Answer answer)
{
    return answer == Answer::Value ? "with a value" : "with Cancel";
}

// Buttons left unpressed, by the window's title and the button's caption
// (mnemonics and "..." ignored), with the reason.
struct Exclusion
{
    const char *window; // empty: every window
    const char *button;
    const char *reason;
};

const Exclusion kExclusions[] = {
    {"", "Build", "starts a whole build of the project; the build's own tests drive it"},
    {"", "OK", "ends the dialog: its answer with a value"},
    {"", "Cancel", "ends the dialog: its answer with Cancel"},
    {"", "Close", "ends the dialog: its answer with Cancel"},
    {"", "Help", "shows the window's help page, a window of its own that the help's tests drive"},
};

// The files and folders the author chooses in a file dialog: one of each kind
// the dialogs ask for, each a real file of its kind.
class Choices
{
public:
    explicit Choices(const std::string &folder) : m_folder(folder)
    {
        fs::create_directories(folder + "/output");
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (const char *name : {"picture.png", "picture.bmp", "picture.jpg", "picture.ico",
                                 "picture.gif"})
            (void)picture.save(QString::fromUtf8(folder + "/" + name));
        pm::test::writeBytes(folder + "/text.txt", "The chosen text.\n");
        pm::test::writeBytes(folder + "/License.rtf", "{\\rtf1\\ansi The licence.}\n");
        pm::test::writeBytes(folder + "/page.htm", "<html><body>A page.</body></html>\n");
        pm::test::writeBytes(folder + "/script.lua", "Dialog.Message(\"T\", \"Hello\");\n");
        pm::test::writeBytes(folder + "/data.xml", "<?xml version=\"1.0\"?>\n<Data/>\n");
        pm::test::writeBytes(folder + "/settings.ini", "[Section]\nName=Value\n");
        pm::test::writeBytes(folder + "/values.reg",
                             "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Acme]\r\n\"Name\"=\"Value\"\r\n");
        pm::test::writeBytes(folder + "/program.exe", "MZ");
        pm::test::writeBytes(folder + "/library.dll", "MZ");
        pm::test::writeBytes(folder + "/plugin.lmd", "MZ");
    }

    // What the author picks in `dialog`: a folder, a new name in the output
    // folder for a save, else the first file the dialog's filter shows.
    QString pick(const QFileDialog &dialog) const
    {
        const QString folder = QString::fromUtf8(m_folder);
        if (dialog.fileMode() == QFileDialog::Directory)
            return folder;
        QStringList patterns = patternsOf(dialog.selectedNameFilter());
        for (const QString &filter : dialog.nameFilters())
            patterns += patternsOf(filter);
        if (dialog.acceptMode() == QFileDialog::AcceptSave) {
            QString suffix = QStringLiteral("txt");
            for (const QString &pattern : patterns) {
                if (pattern.startsWith(QStringLiteral("*.")) && pattern.indexOf(u'*', 1) < 0) {
                    suffix = pattern.mid(2);
                    break;
                }
            }
            return folder + QStringLiteral("/output/chosen.") + suffix;
        }
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        for (const QString &pattern : patterns) {
            for (const QString &file : files) {
                if (QDir::match(pattern, file))
                    return folder + u'/' + file;
            }
        }
        return folder + QStringLiteral("/text.txt");
    }

private:
    static QStringList patternsOf(const QString &filter)
    {
        QString inside = filter;
        const qsizetype open = filter.lastIndexOf(u'(');
        if (open >= 0)
            inside = filter.mid(open + 1).chopped(filter.endsWith(u')') ? 1 : 0);
        return inside.split(u' ', Qt::SkipEmptyParts);
    }

    std::string m_folder;
};

QString plain(QString text)
{
    text.remove(u'&');
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

QString describe(const QWidget &window)
{
    QString title = window.windowTitle();
    if (auto *box = qobject_cast<const QMessageBox *>(&window))
        title += QStringLiteral(": ") + box->text().left(60);
    return QString::fromLatin1(window.metaObject()->className()) + QStringLiteral(" \"") +
           title + u'"';
}

QString labelOf(const QAbstractButton &button)
{
    QString label = plain(button.text());
    if (label.isEmpty())
        label = button.toolTip();
    if (label.isEmpty())
        label = button.objectName();
    if (label.isEmpty()) {
        if (auto *tool = qobject_cast<const QToolButton *>(&button);
            tool != nullptr && tool->defaultAction() != nullptr)
            label = plain(tool->defaultAction()->text());
    }
    return label.isEmpty() ? QStringLiteral("(unnamed button)") : label;
}

bool within(const QWidget *widget, const std::function<bool(const QWidget *)> &is,
            const QWidget *top)
{
    for (const QWidget *up = widget->parentWidget(); up != nullptr && up != top;
         up = up->parentWidget()) {
        if (is(up))
            return true;
    }
    return false;
}

bool ownButton(const QAbstractButton &button, const QWidget &page);

// A button the author presses on a page: a push or tool button of the page
// itself, not a part of another control (a tab bar's scroll arrows, a spin
// box's, an item view's in-place editor) nor of a property grid.
bool pagesOwnButton(const QAbstractButton &button, const QWidget &page)
{
    if (qobject_cast<const QPushButton *>(&button) == nullptr &&
        qobject_cast<const QToolButton *>(&button) == nullptr)
        return false;
    return !within(&button, [](const QWidget *up) {
        return qobject_cast<const QDialogButtonBox *>(up) != nullptr;
    }, &page) && ownButton(button, page);
}

// A button of the window itself, beside its pages (a sheet's Preview, a
// dialog's button row).
bool windowsOwnButton(const QAbstractButton &button, const QWidget &window)
{
    if (qobject_cast<const QPushButton *>(&button) == nullptr &&
        qobject_cast<const QToolButton *>(&button) == nullptr)
        return false;
    const bool onAPage = within(&button, [&window](const QWidget *up) {
        if (auto *sheet = qobject_cast<const CBWResizePropSheet *>(&window))
            return up == sheet->TabControl();
        if (qobject_cast<const CSAPrefsDialog *>(&window) != nullptr)
            return qobject_cast<const CSAPrefsSubDlg *>(up) != nullptr;
        return up == &window;
    }, &window);
    const bool inButtonRow = within(&button, [](const QWidget *up) {
        return qobject_cast<const QDialogButtonBox *>(up) != nullptr;
    }, &window);
    return !onAPage && (inButtonRow || qobject_cast<const CBWResizePropSheet *>(&window) ||
                        qobject_cast<const CSAPrefsDialog *>(&window)) &&
           ownButton(button, window);
}

bool ownButton(const QAbstractButton &button, const QWidget &page)
{
    return !within(
        &button,
        [](const QWidget *up) {
            return qobject_cast<const pm::PropertyGrid *>(up) != nullptr ||
                   qobject_cast<const QTabBar *>(up) != nullptr ||
                   qobject_cast<const QAbstractItemView *>(up) != nullptr ||
                   qobject_cast<const QAbstractSpinBox *>(up) != nullptr ||
                   qobject_cast<const QComboBox *>(up) != nullptr ||
                   qobject_cast<const QScrollBar *>(up) != nullptr;
        },
        &page);
}

void closeWindow(QWidget &window)
{
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        dialog->reject();
    else
        window.close();
}

// The visible top-level windows that are not menus or tips.
std::vector<QPointer<QWidget>> shownWindows()
{
    std::vector<QPointer<QWidget>> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            windows.emplace_back(top);
    }
    return windows;
}

bool among(const std::vector<QPointer<QWidget>> &windows, const QWidget *window)
{
    return std::any_of(windows.begin(), windows.end(),
                       [window](const QPointer<QWidget> &w) { return w == window; });
}

// What one press met.
struct PressRecord
{
    QStringList dialogs;
    QStringList menuEntries; // the entries of a menu the press showed
    QStringList faults;
};

QString entryText(const QAction &action)
{
    return plain(action.text());
}

// The enabled entries of a menu and of its submenus ("Export/English").
QStringList entriesOf(const QMenu &menu, const QString &prefix = {})
{
    QStringList entries;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        const QString text = prefix + entryText(*action);
        if (action->menu() != nullptr)
            entries += entriesOf(*action->menu(), text + u'/');
        else
            entries += text;
    }
    return entries;
}

// Answers every window that opens while it lives (each on its own level: a
// window opened from an answered window gets an answerer of its own), and
// chooses the entry `menuPath` of a menu that pops up, or records the
// entries and closes it.
class DialogAnswerer
{
public:
    // Handles what has come up until nothing more comes.
    static void settle(DialogAnswerer &answerer)
    {
        int quiet = 0;
        for (int pass = 0; pass < 500 && quiet < 2; ++pass) {
            pm::test::processPendingEvents();
            quiet = answerer.poll() ? 0 : quiet + 1;
        }
    }

    DialogAnswerer(Answer answer, const Choices &choices, PressRecord &record, int depth = 0,
                   QStringList menuPath = {})
        : m_answer(answer), m_choices(choices), m_record(record), m_depth(depth),
          m_menuPath(std::move(menuPath)), m_before(shownWindows())
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start();
    }
    DialogAnswerer(const DialogAnswerer &) = delete;
    DialogAnswerer &operator=(const DialogAnswerer &) = delete;

    // One look: answers what has opened since. True when something was up.
    bool poll()
    {
        if (m_busy)
            return false;
        m_busy = true;
        const bool acted = look();
        m_busy = false;
        return acted;
    }

    bool menuChosen() const { return m_menuChosen; }

private:
    bool look()
    {
        // A window answered and shown again (a check that asks once more) is
        // answered again.
        std::erase_if(m_answered, [](const QPointer<QWidget> &window) {
            return window == nullptr || !window->isVisible();
        });
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            if (menu->isVisible()) {
                answerMenu(*menu);
                return true;
            }
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && !among(m_before, modal) &&
            !among(m_answered, modal)) {
            answerModal(*modal);
            return true;
        }
        // A window that is not modal (a preview, the help): looked at, closed;
        // a working window goes with its work.
        for (const QPointer<QWidget> &window : shownWindows()) {
            if (window != nullptr && !among(m_before, window) && !among(m_answered, window)) {
                m_answered.emplace_back(window);
                m_record.dialogs += describe(*window) + QStringLiteral(" (not modal)");
                if (window->inherits("CWorkingWithCancelDlg"))
                    continue;
                DialogAnswerer nested(m_answer, m_choices, m_record, m_depth + 1);
                window->close();
                settle(nested);
                return true;
            }
        }
        return false;
    }

    void answerMenu(QMenu &menu)
    {
        if (m_menuPath.isEmpty()) {
            if (m_record.menuEntries.isEmpty())
                m_record.menuEntries = entriesOf(menu);
            menu.close();
            return;
        }
        const QString wanted = m_menuPath.takeFirst();
        QAction *entry = nullptr;
        for (QAction *action : menu.actions()) {
            if (!action->isSeparator() && entryText(*action) == wanted)
                entry = action;
        }
        if (entry == nullptr || !entry->isEnabled()) {
            m_record.faults += QStringLiteral("the menu has no entry ") + wanted;
            m_menuPath.clear();
            menu.close();
            return;
        }
        if (entry->menu() != nullptr) {
            // The submenu opens under the pointer; the next look chooses in it.
            menu.setActiveAction(entry);
            if (!entry->menu()->isVisible())
                entry->menu()->popup(menu.mapToGlobal(menu.actionGeometry(entry).topRight()));
            return;
        }
        m_menuChosen = true;
        // What the entry opens is answered on a level of its own: this one
        // waits for the click.
        DialogAnswerer nested(m_answer, m_choices, m_record, m_depth + 1);
        QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                          menu.actionGeometry(entry).center());
        settle(nested);
    }

    void answerModal(QWidget &modal)
    {
        m_answered.emplace_back(&modal);
        m_record.dialogs += describe(modal);
        QPointer<QWidget> dialog(&modal);
        (void)pm::test::activateAsUser(modal);
        if (dialog == nullptr || !dialog->isVisible())
            return;
        // A dialog of the program's own that a page's button opened: its own
        // buttons are pressed first, once for each kind of dialog.
        if (m_depth == 0 && m_sweepDialog && !isQtsOwn(*dialog)) {
            m_sweepDialog(*dialog);
            if (dialog == nullptr || !dialog->isVisible())
                return;
            (void)pm::test::activateAsUser(*dialog);
        }
        {
            // What this answer opens in turn.
            DialogAnswerer nested(m_answer, m_choices, m_record, m_depth + 1);
            if (m_depth < kDeepest)
                answer(*dialog);
            settle(nested);
        }
        // An answer the dialog refused (a check's message) leaves it open.
        if (dialog != nullptr && dialog->isVisible())
            closeWindow(*dialog);
    }

    void answer(QWidget &dialog)
    {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            if (m_answer == Answer::Value) {
                pm::test::selectFileAsUser(*files, m_choices.pick(*files));
                // Typed, then Return: as the author ends the dialog.
                if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setFocus();
                pm::test::pressKey(*files, Qt::Key_Return);
            } else {
                clickRole(dialog, QDialogButtonBox::RejectRole);
            }
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            QAbstractButton *button = nullptr;
            if (m_answer == Answer::Value) {
                for (auto which : {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Save})
                    button = button != nullptr ? button : box->button(which);
                if (button == nullptr)
                    button = box->defaultButton();
            } else {
                for (auto which : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Close,
                                   QMessageBox::Ok})
                    button = button != nullptr ? button : box->button(which);
                if (button == nullptr)
                    button = box->escapeButton();
            }
            if (button == nullptr && !box->buttons().isEmpty())
                button = box->buttons().front();
            if (button != nullptr)
                pm::test::clickAsUser(*button);
            return;
        }
        if (m_answer == Answer::Value) {
            if (!clickRole(dialog, QDialogButtonBox::AcceptRole)) {
                if (QAbstractButton *ok = pm::test::findButton(dialog, QStringLiteral("OK")))
                    pm::test::clickAsUser(*ok);
            }
            return;
        }
        if (!clickRole(dialog, QDialogButtonBox::RejectRole)) {
            if (QAbstractButton *cancel = pm::test::findButton(dialog, QStringLiteral("Cancel")))
                pm::test::clickAsUser(*cancel);
            else
                pm::test::pressKey(dialog, Qt::Key_Escape);
        }
    }

    static bool isQtsOwn(const QWidget &dialog)
    {
        return qobject_cast<const QMessageBox *>(&dialog) != nullptr ||
               qobject_cast<const QFileDialog *>(&dialog) != nullptr ||
               qobject_cast<const QColorDialog *>(&dialog) != nullptr ||
               qobject_cast<const QFontDialog *>(&dialog) != nullptr ||
               QByteArray(dialog.metaObject()->className()).startsWith("QPrint");
    }

    // Clicks the first visible, enabled button of this role of the dialog's
    // own button box.
    static bool clickRole(QWidget &dialog, QDialogButtonBox::ButtonRole role)
    {
        for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>()) {
            if (box->window() != &dialog || !box->isVisible())
                continue;
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == role && button->isVisible() &&
                    button->isEnabled()) {
                    pm::test::clickAsUser(*button);
                    return true;
                }
            }
        }
        return false;
    }

    // Windows opened deeper than this are closed unanswered.
    static constexpr int kDeepest = 3;

    Answer m_answer;
    const Choices &m_choices;
    PressRecord &m_record;
    int m_depth;
public:
    // Sweeps a dialog that a press opened, before it is answered.
    std::function<void(QWidget &)> m_sweepDialog;
private:
    QStringList m_menuPath;
    std::vector<QPointer<QWidget>> m_before;
    std::vector<QPointer<QWidget>> m_answered;
    QTimer m_poll;
    bool m_busy = false;
    bool m_menuChosen = false;
};

// Scrolls the tab bar until tab `index` is in sight, by its arrows as the
// author does.
void showTab(QTabBar &tabs, int index)
{
    QList<QToolButton *> arrows = tabs.findChildren<QToolButton *>();
    for (int step = 0; step < 2 * tabs.count(); ++step) {
        const QRect tab = tabs.tabRect(index);
        QToolButton *arrow = nullptr;
        for (QToolButton *button : arrows) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            const bool left = button->arrowType() == Qt::LeftArrow;
            if ((left && tab.left() < 0) || (!left && tab.right() > tabs.width() - 40))
                arrow = button;
        }
        if (arrow == nullptr)
            return;
        pm::test::clickAsUser(*arrow);
        pm::test::processPendingEvents();
    }
}

// A window under the sweep: its pages, and the page the author has open.
class SweptWindow
{
public:
    SweptWindow(QWidget &window, const Choices &choices) : m_window(&window), m_choices(choices)
    {
    }

    int pageCount() const
    {
        if (auto *sheet = qobject_cast<CBWResizePropSheet *>(m_window.data()))
            return sheet->GetPageCount();
        if (auto *prefs = qobject_cast<CSAPrefsDialog *>(m_window.data()))
            return prefs->PageCount();
        return 1;
    }

    // Opens page `index` as the author does (its tab, its entry of the tree);
    // the page, or null when it did not open.
    QWidget *open(int index)
    {
        if (m_window == nullptr)
            return nullptr;
        (void)pm::test::activateAsUser(*m_window);
        if (index < 0)
            return m_window;
        // A page that refuses to be left says why.
        PressRecord record;
        DialogAnswerer answerer(Answer::Value, m_choices, record);
        if (auto *sheet = qobject_cast<CBWResizePropSheet *>(m_window.data())) {
            if (sheet->GetActiveIndex() != index) {
                QTabBar *tabs = sheet->TabControl()->tabBar();
                showTab(*tabs, index);
                pm::test::clickAsUser(*tabs, tabs->tabRect(index).center());
                pm::test::processPendingEvents();
            }
            return sheet != nullptr && sheet->GetActiveIndex() == index ? sheet->GetPage(index)
                                                                        : nullptr;
        }
        if (auto *prefs = qobject_cast<CSAPrefsDialog *>(m_window.data())) {
            if (prefs->CurrentPage() != index) {
                QTreeWidget *tree = prefs->PageTree();
                for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
                    if ((*it)->data(0, Qt::UserRole).toInt() == index) {
                        tree->scrollToItem(*it);
                        pm::test::clickAsUser(*tree->viewport(),
                                              tree->visualItemRect(*it).center());
                    }
                }
                pm::test::processPendingEvents();
            }
            return prefs != nullptr && prefs->CurrentPage() == index ? prefs->Page(index)
                                                                     : nullptr;
        }
        return m_window;
    }

    QString title() const { return m_window != nullptr ? m_window->windowTitle() : QString(); }
    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    const Choices &m_choices;
};

// The sweep of the windows of one run of the designer.
class Sweep
{
public:
    explicit Sweep(const Choices &choices) : m_choices(choices) {}

    const Choices &choices() const { return m_choices; }

    // Presses every button of every page of `window`, each with both answers.
    void pressEveryButton(QWidget &window, const QString &name = {})
    {
        SweptWindow swept(window, m_choices);
        const QString title = name.isEmpty() ? swept.title() : name;
        for (int index = 0; index < swept.pageCount(); ++index) {
            QPointer<QWidget> page = swept.open(index);
            if (page == nullptr) {
                ADD_FAILURE() << title.toStdString() << ": page " << index << " did not open";
                continue;
            }
            const QString where = title + QStringLiteral(" > ") + pageName(swept, index, *page);
            std::set<const QAbstractButton *> pressed;
            // The page as it opens, then with every option ticked (the buttons
            // an option enables).
            pressInEveryTab(swept, index, where, pressed);
            const std::vector<QPointer<QAbstractButton>> restore = tickEveryOption(swept, index);
            pressInEveryTab(swept, index, where, pressed);
            // The options as they were, so that the page lets the author leave.
            for (const QPointer<QAbstractButton> &option : restore) {
                if (swept.open(index) != nullptr && option != nullptr && option->isVisible() &&
                    option->isEnabled())
                    tick(*option);
            }
        }
        // Then the window's own buttons beside its pages.
        std::set<const QAbstractButton *> pressed;
        pressVisible(swept, -1, title, pressed);
        m_summary += title + QStringLiteral(": ") + QString::number(m_pressedInWindow) +
                     QStringLiteral(" presses, ") + QString::number(m_sameKind) +
                     QStringLiteral(" buttons of parts pressed before");
        m_sameKind = 0;
        m_totalPressed += m_pressedInWindow;
        m_pressedInWindow = 0;
    }

    // Ends a window by its Cancel, answering what Cancel asks.
    void cancel(QWidget &window)
    {
        QPointer<QWidget> shown(&window);
        PressRecord record;
        {
            DialogAnswerer answerer(Answer::Value, m_choices, record);
            (void)pm::test::activateAsUser(window);
            QAbstractButton *cancel = nullptr;
            if (auto *sheet = qobject_cast<CBWResizePropSheet *>(&window))
                cancel = sheet->Buttons()->button(QDialogButtonBox::Cancel);
            if (cancel == nullptr)
                cancel = pm::test::findButton(window, QStringLiteral("Cancel"));
            if (cancel != nullptr)
                pm::test::clickAsUser(*cancel);
            DialogAnswerer::settle(answerer);
        }
        if (shown != nullptr && shown->isVisible())
            closeWindow(*shown);
    }

    const QStringList &summary() const { return m_summary; }
    int totalPressed() const { return m_totalPressed; }

private:
    static QString pageName(SweptWindow &swept, int index, QWidget &page)
    {
        if (auto *sheet = qobject_cast<CBWResizePropSheet *>(swept.window()))
            return plain(sheet->TabControl()->tabText(index));
        if (!page.windowTitle().isEmpty())
            return page.windowTitle();
        return QString::number(index);
    }

    static bool excluded(const QString &window, const QString &button, const char **reason)
    {
        for (const Exclusion &exclusion : kExclusions) {
            if ((*exclusion.window == '\0' || window.contains(QString::fromUtf8(exclusion.window)))
                && button == QString::fromUtf8(exclusion.button)) {
                *reason = exclusion.reason;
                return true;
            }
        }
        return false;
    }

    // The buttons of the page, then of each tab of a tab control on it.
    void pressInEveryTab(SweptWindow &swept, int index, const QString &where,
                         std::set<const QAbstractButton *> &pressed)
    {
        pressVisible(swept, index, where, pressed);
        QWidget *page = swept.open(index);
        if (page == nullptr)
            return;
        std::vector<QPointer<QTabWidget>> tabControls;
        for (QTabWidget *tabs : page->findChildren<QTabWidget *>())
            tabControls.emplace_back(tabs);
        for (const QPointer<QTabWidget> &tabs : tabControls) {
            for (int tab = 0; tabs != nullptr && tab < tabs->count(); ++tab) {
                if (swept.open(index) == nullptr || tabs == nullptr || !tabs->isVisible())
                    break;
                showTab(*tabs->tabBar(), tab);
                pm::test::clickAsUser(*tabs->tabBar(), tabs->tabBar()->tabRect(tab).center());
                pm::test::processPendingEvents();
                pressVisible(swept, index, where + u'/' + tabs->tabText(tab), pressed);
            }
        }
    }

    // Ticks each option of the page that is not ticked and chooses each
    // choice that is not chosen (twice round: an option enables others),
    // answering what that asks with a value. What puts them back: the options
    // ticked, the choices that were chosen.
    std::vector<QPointer<QAbstractButton>> tickEveryOption(SweptWindow &swept, int index)
    {
        std::vector<QPointer<QAbstractButton>> restore;
        for (int round = 0; round < 2; ++round) {
            QWidget *page = swept.open(index);
            if (page == nullptr)
                break;
            std::vector<QPointer<QAbstractButton>> options;
            for (QAbstractButton *option : page->findChildren<QAbstractButton *>()) {
                if ((qobject_cast<QCheckBox *>(option) != nullptr ||
                     qobject_cast<QRadioButton *>(option) != nullptr) &&
                    !within(option, [](const QWidget *up) {
                        return qobject_cast<const pm::PropertyGrid *>(up) != nullptr ||
                               qobject_cast<const QAbstractItemView *>(up) != nullptr;
                    }, page))
                    options.emplace_back(option);
            }
            std::vector<QPointer<QAbstractButton>> chosen;
            for (const QPointer<QAbstractButton> &option : options) {
                if (round == 0 && option->isChecked() &&
                    qobject_cast<QRadioButton *>(option.data()) != nullptr)
                    chosen.push_back(option);
            }
            for (const QPointer<QAbstractButton> &option : options) {
                if (swept.open(index) == nullptr)
                    break;
                if (option == nullptr || !option->isVisible() || !option->isEnabled() ||
                    option->isChecked())
                    continue;
                tick(*option);
                if (option != nullptr && option->isChecked() &&
                    qobject_cast<QCheckBox *>(option.data()) != nullptr)
                    restore.push_back(option);
            }
            restore.insert(restore.end(), chosen.begin(), chosen.end());
        }
        return restore;
    }

    void tick(QAbstractButton &option)
    {
        PressRecord record;
        {
            DialogAnswerer answerer(Answer::Value, m_choices, record);
            pm::test::clickAsUser(option, QPoint(6, option.height() / 2));
            DialogAnswerer::settle(answerer);
        }
        for (const QString &fault : record.faults)
            ADD_FAILURE() << fault.toStdString();
    }

    // Each visible, enabled button of the open page not pressed yet.
    void pressVisible(SweptWindow &swept, int index, const QString &where,
                      std::set<const QAbstractButton *> &pressed)
    {
        QWidget *page = swept.open(index);
        if (page == nullptr)
            return;
        selectFirstRows(*page);
        std::vector<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            const bool own = index < 0 ? windowsOwnButton(*button, *page)
                                       : pagesOwnButton(*button, *page);
            if (button->isVisible() && button->isEnabled() && own &&
                pressed.insert(button).second)
                buttons.emplace_back(button);
        }
        for (const QPointer<QAbstractButton> &button : buttons) {
            if (button == nullptr)
                continue;
            const QString label = labelOf(*button);
            const char *reason = nullptr;
            if (excluded(swept.title(), label, &reason)) {
                m_excluded.insert(where + QStringLiteral(" > ") + label + QStringLiteral(": ") +
                                  QString::fromUtf8(reason));
                continue;
            }
            // A button of a part met before (the script editor of each event's
            // tab, the Style page of each screen) runs the same code: once.
            if (!m_kinds.insert(kindOf(*button, *swept.window()) + label).second) {
                ++m_sameKind;
                continue;
            }
            // The first press shows what a menu of the button holds.
            const QStringList entries = pressOnce(swept, index, where, button, label,
                                                  Answer::Value, {});
            if (entries.isEmpty()) {
                (void)pressOnce(swept, index, where, button, label, Answer::Cancel, {});
                continue;
            }
            for (const QString &entry : entries) {
                for (Answer answer : {Answer::Value, Answer::Cancel})
                    (void)pressOnce(swept, index, where, button, label, answer,
                                    entry.split(u'/'));
            }
        }
    }

    // The buttons of a dialog a page's button opened, once for each kind of
    // dialog; the dialog's own answer follows.
    void sweepDialog(QWidget &dialog)
    {
        if (!m_dialogKinds.insert(QString::fromLatin1(dialog.metaObject()->className())).second)
            return;
        ++m_level;
        const int pressedBefore = m_pressedInWindow;
        const int sameBefore = m_sameKind;
        m_pressedInWindow = 0;
        m_sameKind = 0;
        pressEveryButton(dialog);
        m_pressedInWindow = pressedBefore;
        m_sameKind = sameBefore;
        --m_level;
    }

    // The classes of the windows that hold the button, up to its window.
    static QString kindOf(const QWidget &button, const QWidget &window)
    {
        QString kind;
        for (const QWidget *up = &button; up != nullptr && up != &window;
             up = up->parentWidget())
            kind += QString::fromLatin1(up->metaObject()->className()) + u'/';
        return kind + QString::fromLatin1(window.metaObject()->className()) + u'|';
    }

    // Selects the first row of each list on the page that has none, so that
    // the buttons that act on a row are enabled.
    static void selectFirstRows(QWidget &page)
    {
        for (QAbstractItemView *view : page.findChildren<QAbstractItemView *>()) {
            if (!view->isVisible() || view->model() == nullptr ||
                view->model()->rowCount(view->rootIndex()) == 0 ||
                within(view, [](const QWidget *up) {
                    return qobject_cast<const QComboBox *>(up) != nullptr;
                }, &page))
                continue;
            if (view->selectionModel() != nullptr && view->selectionModel()->hasSelection())
                continue;
            const bool grid = within(view, [](const QWidget *up) {
                return qobject_cast<const pm::PropertyGrid *>(up) != nullptr;
            }, &page);
            // In a property grid the last entry of the last group: the one the
            // author added, where there are such (its caption, not its value).
            QModelIndex first = view->model()->index(0, 0, view->rootIndex());
            if (grid) {
                QModelIndex last = view->model()->index(
                    view->model()->rowCount(view->rootIndex()) - 1, 0, view->rootIndex());
                while (last.isValid() && view->model()->rowCount(last) > 0)
                    last = view->model()->index(view->model()->rowCount(last) - 1, 0, last);
                first = last;
            }
            const QRect row = view->visualRect(first);
            if (row.isValid())
                pm::test::clickAsUser(*view->viewport(),
                                      QPoint(row.left() + std::min(row.width() / 2, 40),
                                             row.center().y()));
            pm::test::processPendingEvents();
        }
    }

    // One press of `button` (and the menu entry `menuPath`), its windows
    // answered; the entries of a menu it showed unasked.
    QStringList pressOnce(SweptWindow &swept, int index, const QString &where,
                          const QPointer<QAbstractButton> &button, const QString &label,
                          Answer answer, const QStringList &menuPath)
    {
        QPointer<QWidget> page = swept.open(index);
        const QString what = where + QStringLiteral(" > ") + label +
                             (menuPath.isEmpty() ? QString()
                                                 : QStringLiteral(" > ") +
                                                       menuPath.join(QStringLiteral(" > "))) +
                             QStringLiteral(", answered ") + QString::fromUtf8(nameOf(answer));
        SCOPED_TRACE(what.toStdString());
        if (page == nullptr || button == nullptr) {
            ADD_FAILURE() << "the page or the button went before the press";
            return {};
        }
        selectFirstRows(*page);
        if (!button->isVisible() || !button->isEnabled())
            return {};
        PressRecord record;
        bool stuck = false;
        {
            DialogAnswerer answerer(answer, m_choices, record, 0, menuPath);
            if (m_level < kDialogLevels)
                answerer.m_sweepDialog = [this](QWidget &dialog) { sweepDialog(dialog); };
            // A guard against a window that never ends, never a pause.
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, &guard, [&stuck, &swept] {
                stuck = true;
                QWidget *modal = QApplication::activeModalWidget();
                if (modal != nullptr && modal != swept.window())
                    closeWindow(*modal);
            });
            guard.start(pm::test::kEventGuardMs);
            pm::test::clickAsUser(*button);
            DialogAnswerer::settle(answerer);
            if (!menuPath.isEmpty() && !answerer.menuChosen())
                record.faults += QStringLiteral("the menu entry was not reached");
        }
        ++m_pressedInWindow;
        if (!record.dialogs.isEmpty())
            std::printf("%s: %s\n", what.toUtf8().constData(),
                        record.dialogs.join(QStringLiteral(", ")).toUtf8().constData());
        std::fflush(stdout);
        EXPECT_FALSE(stuck) << "a window stayed open until the guard closed it";
        for (const QString &fault : record.faults)
            ADD_FAILURE() << fault.toStdString();
        EXPECT_NE(pm::test::designerMainFrame(), nullptr) << "the main window went";
        QWidget *window = swept.window();
        if (window == nullptr || !window->isVisible()) {
            ADD_FAILURE() << "the window of the page closed";
            return {};
        }
        EXPECT_EQ(QApplication::activeModalWidget(), window) << "a window is still open over it";
        // The page is still there and the author can go on with it.
        EXPECT_NE(page, nullptr) << "the page went";
        QWidget *again = swept.open(index);
        EXPECT_EQ(again, page.data()) << "the page could not be opened again";
        if (again != nullptr) {
            EXPECT_TRUE(again->isVisible() && again->isEnabled()) << "the page is not usable";
        }
        return record.menuEntries;
    }

    const Choices &m_choices;
    QStringList m_summary;
    std::set<QString> m_excluded;
    std::set<QString> m_kinds;
    std::set<QString> m_dialogKinds;
    // How many dialogs deep the buttons of a dialog that a press opened are
    // pressed: a page's dialog, and the dialogs of that dialog's buttons.
    static constexpr int kDialogLevels = 2;
    int m_level = 0;
    int m_sameKind = 0;
    int m_pressedInWindow = 0;
    int m_totalPressed = 0;

public:
    const std::set<QString> &excludedButtons() const { return m_excluded; }
};

// --- The run of the designer

// Runs the designer offscreen on a copy of the sample project; `run` gets its
// main window once it is up. The main window is closed afterwards as the
// author closes it, unsaved changes dropped. The exit status.
int runDesignerOnTheSample(const pm::test::TempDir &dir,
                           const std::function<void(CMainFrame &)> &run)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("PELLMOOR_DATA", PELLMOOR_BINARY_DIR "/data", 1);
    fs::copy(PELLMOOR_SOURCE_DIR "/samples", dir.file("project"),
             fs::copy_options::recursive);
    pm::CommandLine commandLine;
    commandLine.projectFile = pm::HostPath::fromNative(dir.file("project/Sample.pmr"));
    return pm::test::runDesignerUntilClosed(commandLine, run);
}

// Opens a window by `open` and sweeps it once it is up; `open` returns once
// the window has ended.
void sweepWindow(Sweep &sweep, const QString &name, const std::function<void()> &open)
{
    SCOPED_TRACE(name.toStdString());
    pm::test::ModalDialogDriver driver(
        [&sweep, &name](QWidget &window) {
            sweep.pressEveryButton(window, name);
            sweep.cancel(window);
        },
        10 * 60 * 1000);
    open();
    EXPECT_TRUE(driver.ran()) << "the window did not open";
    EXPECT_FALSE(driver.timedOut());
}

void sweepSheets(Sweep &sweep, CMainFrame &frame, std::initializer_list<pm::SettingsSheet> sheets)
{
    for (pm::SettingsSheet sheet : sheets) {
        const QString caption = QString::fromUtf8(pm::sheetLayout(sheet).caption.data(),
                                                  qsizetype(pm::sheetLayout(sheet).caption.size()));
        sweepWindow(sweep, caption, [&frame, sheet] { (void)frame.Sheets().Run(sheet, 0); });
    }
}

void report(const Sweep &sweep)
{
    for (const QString &line : sweep.summary())
        std::printf("swept %s\n", line.toUtf8().constData());
    for (const QString &line : sweep.excludedButtons())
        std::printf("not pressed: %s\n", line.toUtf8().constData());
}

// The sweep of a group of windows in one run of the designer.
void sweepInTheDesigner(const std::function<void(Sweep &, CMainFrame &)> &windows)
{
    pm::test::TempDir dir;
    const Choices choices(dir.file("choices"));
    Sweep sweep(choices);
    const int status = runDesignerOnTheSample(dir, [&](CMainFrame &frame) {
        windows(sweep, frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_GT(sweep.totalPressed(), 0);
    report(sweep);
}

TEST(DialogButtonsSweep, ProjectAndUninstallSettingsPagesOutliveEveryDialogOfTheirButtons)
{
    sweepInTheDesigner([](Sweep &sweep, CMainFrame &frame) {
        sweepSheets(sweep, frame, {pm::SettingsSheet::ProjectSettings,
                                   pm::SettingsSheet::UninstallSettings,
                                   pm::SettingsSheet::ProjectFileProperties});
    });
}

TEST(DialogButtonsSweep, ScreensSheetsOutliveEveryDialogOfTheirButtons)
{
    sweepInTheDesigner([](Sweep &sweep, CMainFrame &frame) {
        sweepSheets(sweep, frame,
                    {pm::SettingsSheet::Screens, pm::SettingsSheet::UninstallScreens});
    });
}

TEST(DialogButtonsSweep, ActionsAndResourcesPagesOutliveEveryDialogOfTheirButtons)
{
    sweepInTheDesigner([](Sweep &sweep, CMainFrame &frame) {
        sweepSheets(sweep, frame,
                    {pm::SettingsSheet::Actions, pm::SettingsSheet::UninstallActions,
                     pm::SettingsSheet::Resources, pm::SettingsSheet::Globals});
    });
}

TEST(DialogButtonsSweep, PackagesLanguagesAndBuildPagesOutliveEveryDialogOfTheirButtons)
{
    sweepInTheDesigner([](Sweep &sweep, CMainFrame &frame) {
        sweepSheets(sweep, frame,
                    {pm::SettingsSheet::Packages, pm::SettingsSheet::Languages,
                     pm::SettingsSheet::BuildSettings});
    });
}

// Screen Properties of every screen of the sample, each opened by the Edit
// button of its list in the Screens and Uninstall Screens sheets.
TEST(DialogButtonsSweep, ScreenPropertiesPagesOutliveEveryDialogOfTheirButtons)
{
    sweepInTheDesigner([](Sweep &sweep, CMainFrame &frame) {
        for (pm::SettingsSheet sheet :
             {pm::SettingsSheet::Screens, pm::SettingsSheet::UninstallScreens}) {
            for (int page = 0; page < int(pm::sheetLayout(sheet).pages.size()); ++page) {
                for (int row = 0;; ++row) {
                    bool more = false;
                    pm::test::ModalDialogDriver inSheet(
                        [&](QWidget &window) {
                            auto *shown = qobject_cast<CBWResizePropSheet *>(&window);
                            ASSERT_NE(shown, nullptr);
                            SweptWindow swept(*shown, sweep.choices());
                            QWidget *shownPage = swept.open(page);
                            auto *list = qobject_cast<CScreensManagerPage *>(shownPage);
                            QString name;
                            if (list != nullptr && row < list->List()->rowCount()) {
                                const QRect at =
                                    list->List()->visualItemRect(list->List()->item(row, 0));
                                pm::test::clickAsUser(*list->List()->viewport(), at.center());
                                pm::test::processPendingEvents();
                                name = list->List()->item(row, 0)->text();
                            } else if (qobject_cast<CScreensWhileInstallingPage *>(shownPage) &&
                                       row == 0) {
                                // The progress screen of the phase.
                                name = swept.title() + QStringLiteral(" > ") +
                                       shown->TabControl()->tabText(page);
                            }
                            QAbstractButton *edit =
                                shownPage != nullptr
                                    ? pm::test::findButton(*shownPage, QStringLiteral("Edit..."))
                                    : nullptr;
                            if (name.isEmpty() || edit == nullptr) {
                                sweep.cancel(window);
                                return;
                            }
                            more = true;
                            sweepWindow(sweep, QStringLiteral("Screen Properties of ") + name,
                                        [edit] { pm::test::clickAsUser(*edit); });
                            sweep.cancel(window);
                        },
                        10 * 60 * 1000);
                    (void)frame.Sheets().Run(sheet, page);
                    if (!more)
                        break;
                }
            }
        }
    });
}

// Screen Properties of every screen of the gallery: each added to the list
// before installing (Add, every entry of the gallery chosen), then opened by
// the list's Edit button.
TEST(DialogButtonsSweep, ScreenPropertiesOfEveryGalleryScreenOutliveEveryDialogOfTheirButtons)
{
    sweepInTheDesigner([](Sweep &sweep, CMainFrame &frame) {
        constexpr int kBeforeInstalling = 1;
        pm::test::ModalDialogDriver inSheet(
            [&](QWidget &window) {
                auto *shown = qobject_cast<CBWResizePropSheet *>(&window);
                ASSERT_NE(shown, nullptr);
                SweptWindow swept(*shown, sweep.choices());
                auto *list = qobject_cast<CScreensManagerPage *>(swept.open(kBeforeInstalling));
                ASSERT_NE(list, nullptr);
                const int sampleRows = list->List()->rowCount();
                pm::test::ModalDialogDriver everyScreen([](QWidget &dialog) {
                    auto *gallery = qobject_cast<CAddScreenGallery *>(&dialog);
                    ASSERT_NE(gallery, nullptr);
                    gallery->List()->selectAll();
                    pm::test::clickButton(dialog, QStringLiteral("OK"));
                });
                pm::test::clickAsUser(*list->Button(QStringLiteral("Add")));
                ASSERT_TRUE(everyScreen.ran());
                ASSERT_GT(list->List()->rowCount(), sampleRows + 10);
                for (int row = sampleRows; row < list->List()->rowCount(); ++row) {
                    if (swept.open(kBeforeInstalling) != list)
                        break;
                    list->List()->clearSelection();
                    list->List()->scrollToItem(list->List()->item(row, 0));
                    pm::test::clickAsUser(
                        *list->List()->viewport(),
                        list->List()->visualItemRect(list->List()->item(row, 0)).center());
                    pm::test::processPendingEvents();
                    QPushButton *edit = list->Button(QStringLiteral("Edit"));
                    ASSERT_NE(edit, nullptr);
                    sweepWindow(sweep,
                                QStringLiteral("Screen Properties of ") +
                                    list->List()->item(row, 0)->text(),
                                [edit] { pm::test::clickAsUser(*edit); });
                }
                sweep.cancel(window);
            },
            20 * 60 * 1000);
        (void)frame.Sheets().Run(pm::SettingsSheet::Screens, kBeforeInstalling);
        EXPECT_TRUE(inSheet.ran());
    });
}

// The Preferences; the file properties of one file and of several, the file
// lists' Columns and Filters, the Project Report.
TEST(DialogButtonsSweep, PreferencesAndFilePropertiesOutliveEveryDialogOfTheirButtons)
{
    sweepInTheDesigner([](Sweep &sweep, CMainFrame &frame) {
        sweepWindow(sweep, QStringLiteral("Preferences"),
                    [&frame] { frame.action(pm::ID_PREFERENCES)->trigger(); });
        CDesignView *files = frame.FileView(0);
        ASSERT_NE(files, nullptr);
        ASSERT_GT(files->GetRowCount(), 1);
        QTableView *list = files->GetListControl();
        list->clearSelection();
        list->selectRow(0);
        sweepWindow(sweep, QStringLiteral("File Properties"),
                    [files] { files->OnEditProperties(); });
        list->selectAll();
        sweepWindow(sweep, QStringLiteral("Properties of several files"),
                    [files] { files->OnEditProperties(); });
        // The file lists' Columns and Filters sheets and the project's report.
        for (int command : {pm::ID_VIEW_COLUMNS, pm::ID_FILTERS, pm::ID_PROJECT_REPORT}) {
            QAction *action = frame.action(command);
            ASSERT_NE(action, nullptr) << command;
            ASSERT_TRUE(action->isEnabled()) << command;
            sweepWindow(sweep, plain(action->text()), [action] { action->trigger(); });
        }
    });
}

} // namespace
