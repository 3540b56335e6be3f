/*
 * Runs a modal editor for one multi-line text, with buttons to load, save, print and spell-check
 * it. The text lives in two places: m_strText, which the caller sees, and the edit control, which
 * the user changes. exec() copies the first into the second, and accept() copies it back. Loading,
 * saving and printing also bring the two into step along the way, so m_strText can change before
 * OK and counts as the result only when the dialog was accepted.
 */
#include "desktop/common/dialogs/CMLTextEditDlg.h"
#include "desktop/common/dialogs/HostFileDialog.h"
#include "desktop/common/dialogs/PrinterChoice.h"

#include "desktop/common/controls/CSpellCheckEdit.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/core/TextPagination.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"

#include "foundation/files/CBWTextFile.h"
#include "platform/HostFile.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char *kPlacement = "MLTextEdit";
// Description and pattern alternate between bars, and a double bar ends the list; the string gives
// two pairs, *.txt and *.*.
constexpr const char *kTextFilter = "Text files (*.txt)|*.txt|All files (*.*)|*.*||";
// Measuring and drawing a printed page must use these same flags, or the lines would break at
// other places than those the pages were cut for.
constexpr int kWordWrap = Qt::TextWordWrap | Qt::TextExpandTabs;

pm::FileTypeFilters textFilters()
{
    return pm::fileTypeFilters(kTextFilter);
}

// The icon comes from the desktop's icon theme when it has one by that name, else from the
// standard picture of the parent's style, so the button has a picture on platforms without themes.
QToolButton *iconButton(QWidget *parent, const char *theme, QStyle::StandardPixmap fallback,
                        const char *text, const char *tip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(
        QIcon::fromTheme(QString::fromLatin1(theme), parent->style()->standardIcon(fallback)));
    button->setIconSize(QSize(16, 16));
    button->setText(QString::fromLatin1(text));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(QString::fromLatin1(tip));
    return button;
}

} // namespace

CMLTextEditDlg::CMLTextEditDlg(QWidget *parent)
    : QDialog(parent)
    , m_editText(new CSpellCheckEdit(this))
    , m_btnLoad(iconButton(this, "document-open", QStyle::SP_DialogOpenButton, "&Load",
                           "Load text from file"))
    , m_btnSave(iconButton(this, "document-save", QStyle::SP_DialogSaveButton, "&Save",
                           "Save to text file"))
    , m_btnPrint(iconButton(this, "document-print", QStyle::SP_FileIcon, "&Print", "Print text"))
    , m_btnSpellCheck(iconButton(this, "tools-check-spelling", QStyle::SP_DialogApplyButton,
                                 "Spe&ll", "Spellcheck text"))
{
    setWindowTitle(QStringLiteral("Text Editor"));
    setSizeGripEnabled(true);
    auto *buttons = pm::newDialogButtons(*this);
    connect(m_btnLoad, &QToolButton::clicked, this, &CMLTextEditDlg::OnLoadText);
    connect(m_btnSave, &QToolButton::clicked, this, &CMLTextEditDlg::OnSaveText);
    connect(m_btnPrint, &QToolButton::clicked, this, &CMLTextEditDlg::OnPrintText);
    connect(m_btnSpellCheck, &QToolButton::clicked, this, &CMLTextEditDlg::OnSpellCheck);

    // The edit grows with the window; the file buttons stay at the bottom left,
    // OK and Cancel at the bottom right.
    auto *row = new QHBoxLayout;
    for (QToolButton *button : {m_btnLoad, m_btnSave, m_btnPrint, m_btnSpellCheck})
        row->addWidget(button);
    row->addStretch(1);
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editText, 1);
    layout->addLayout(row);
}

// The edit is filled here and not in the constructor, because the caller sets m_strText on the
// finished object.
int CMLTextEditDlg::exec()
{
    m_editText->setPlainText(m_strText);
    return QDialog::exec();
}

void CMLTextEditDlg::showEvent(QShowEvent *event)
{
    // A dialog can get several show events, for instance after being minimized; only the first
    // restores the placement, so a window the user has moved is not thrown back.
    if (!m_placed) {
        m_placed = true;
        pm::restorePlacement(*this, kPlacement, QSize(560, 330));
    }
    QDialog::showEvent(event);
}

// OK, Cancel and the title bar's close all end here, so the placement is kept whichever way the
// dialog is left. It is saved while the window still stands, before the base class hides it.
void CMLTextEditDlg::done(int result)
{
    pm::savePlacement(*this, kPlacement);
    QDialog::done(result);
}

void CMLTextEditDlg::accept()
{
    m_strText = m_editText->toPlainText();
    QDialog::accept();
}

void CMLTextEditDlg::OnSaveText()
{
    // The member takes the edit's text even if no file is chosen afterwards.
    m_strText = m_editText->toPlainText();
    const pm::HostPath chosen = pm::chooseHostPath(this,
                                                   {.caption = QStringLiteral("Save Text"),
                                                    .nameFilters = textFilters(),
                                                    .pick = pm::HostFileRequest::Pick::SaveFile,
                                                    .defaultSuffix = QStringLiteral("txt")});
    if (!chosen.empty()) {
        const QString path = pm::toQString(chosen.native());
        CBWTextFile file;
        file.SetText(pm::toUtf8(m_strText));
        if (file.Save(chosen) != CBWTextFile::WriteOk) {
            pm::showMessageBox(this, QStringLiteral("Failed to save text file:\n\n%1").arg(path),
                               QStringLiteral("Export Error"), pm::MessageIcon::Warning);
        }
    }
    m_editText->setFocus();
}

void CMLTextEditDlg::OnLoadText()
{
    const pm::HostPath chosen = pm::chooseHostPath(
        this, {.caption = QStringLiteral("Load Text"), .nameFilters = textFilters()});
    if (!chosen.empty()) {
        const QString path = pm::toQString(chosen.native());
        std::string text;
        // The text goes into a local first: a failed read leaves both m_strText and the edit as
        // they were.
        if (const pm::Status read = CBWTextFile::Read(chosen, text); !read.ok()) {
            pm::showMessageBox(this,
                               QStringLiteral("Failed to load text file:\n\n%1%2")
                                   .arg(path, pm::toQString(pm::refusedLinkNote(read))),
                               QStringLiteral("Export Error"), pm::MessageIcon::Warning);
        } else {
            m_strText = pm::toQString(text);
            m_editText->setPlainText(m_strText);
        }
    }
    // The focus returns to the text after success, failure or a dismissed file choice alike.
    m_editText->setFocus();
}

void CMLTextEditDlg::OnPrintText()
{
    m_strText = m_editText->toPlainText();
    QPrinter printer;
    if (!pm::choosePrinter(printer, nullptr,
                           QAbstractPrintDialog::PrintShowPageSize |
                               QAbstractPrintDialog::PrintCollateCopies))
        return;
    PrintText(printer, m_strText);
}

bool CMLTextEditDlg::PrintText(QPrinter &printer, const QString &text)
{
    const std::string utf8 = pm::toUtf8(text);
    if (utf8.empty())
        return true; // a document with no pages
    printer.setDocName(QStringLiteral("Pellmoor"));
    // Lets the painter's viewport span the whole sheet instead of the part inside the margins; the
    // page rectangle below is taken from it.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    painter.setFont(font);
    const QRect page = painter.viewport();
    // Metrics tied to the printer's device measure in its resolution; those of the screen would
    // give wrong heights for the page.
    const QFontMetrics metrics(font, painter.device());
    // Gives the bottom edge of a piece of text wrapped to the page width. The height of 1 is only
    // a placeholder, since the bounding rectangle grows downwards as far as the text needs. Bottom
    // edges are inclusive on both sides of the comparison: on a page from 0 with height 1000 the
    // limit is 999, and a text 20 units high ends at 19.
    const auto measure = [&](std::string_view part) {
        return metrics
            .boundingRect(QRect(page.left(), page.top(), page.width(), 1), kWordWrap,
                          pm::toQString(part))
            .bottom();
    };
    const auto pages = pm::paginateText(utf8, page.bottom(), measure);
    bool good = true;
    for (std::size_t i = 0; i < pages.size() && good; ++i) {
        // Beginning the painter has already opened the first page, so three pages need two calls
        // of newPage(). A failed call ends the loop through the flag.
        if (i > 0)
            good = printer.newPage();
        if (good)
            painter.drawText(page, kWordWrap, pm::toQString(pages[i]));
    }
    // The job is aborted before the painter ends, because ending it normally would hand over the
    // pages printed so far.
    if (!good)
        printer.abort();
    painter.end();
    return good;
}

void CMLTextEditDlg::OnSpellCheck()
{
    m_editText->CheckSpelling();
}
