/*
 * Shows a message and a Cancel button while work runs on the same thread, and tells that work when
 * the user wants it stopped. Each SetMessageText() pumps events, so the new text is painted at
 * once. Cancel, Esc and the title bar's close lead to OnCancel(), which sets flags and closes
 * nothing. Show and hide events keep a shared list of the windows that are up, and Running() takes
 * its last entry.
 */
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"

#include "desktop/common/interaction/EventPump.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMargin = 10;

std::vector<QPointer<CWorkingWithCancelDlg>> &shownDialogs()
{
    static std::vector<QPointer<CWorkingWithCancelDlg>> shown;
    return shown;
}

void forget(CWorkingWithCancelDlg *dialog)
{
    auto &shown = shownDialogs();
    std::erase_if(shown, [dialog](const QPointer<CWorkingWithCancelDlg> &d) {
        return d.isNull() || d.data() == dialog;
    });
}

} // namespace

CWorkingWithCancelDlg::CWorkingWithCancelDlg(QWidget *parent)
    : QDialog(parent), m_message(pm::newPlainLabel(QString(), this)),
      m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Working..."));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CWorkingWithCancelDlg::OnCancel);
    resize(320, 110);
}

// When QDialog's destructor hides the window, the hideEvent() of this class is no longer reached,
// so the entry is taken out here.
CWorkingWithCancelDlg::~CWorkingWithCancelDlg()
{
    forget(this);
}

CWorkingWithCancelDlg *CWorkingWithCancelDlg::Running()
{
    auto &shown = shownDialogs();
    std::erase_if(shown, [](const QPointer<CWorkingWithCancelDlg> &d) { return d.isNull(); });
    return shown.empty() ? nullptr : shown.back().data();
}

void CWorkingWithCancelDlg::Start(const QString &text)
{
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->geometry();
        // For an owner of 800 x 600 at (100, 100) the centre is (499, 399); less (159, 54) for a
        // window of 320 x 110, it goes to (340, 345).
        move(area.center() - rect().center());
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    SetMessageText(text);
}

void CWorkingWithCancelDlg::SetMessageText(const QString &text)
{
    m_strMessage = text;
    m_message->setText(text);
    PumpMessages();
}

void CWorkingWithCancelDlg::SetMessageText(std::string_view text)
{
    SetMessageText(pm::toQString(text));
}

void CWorkingWithCancelDlg::PumpMessages()
{
    pm::EventPump pump;
    pump.allow(this);
    pump.pump();
}

void CWorkingWithCancelDlg::ResizeDialog(int width, int height)
{
    resize(width, height);
    // A hidden window gets its resize event only when it is shown, so the controls are placed here
    // as well.
    placeControls();
}

void CWorkingWithCancelDlg::placeControls()
{
    const QSize button = m_cancel->sizeHint();
    // With a height of 110 and a button 24 high the button starts at 76, and the text gets 56,
    // from 10 to 66, which leaves one margin between them.
    const int buttonTop = height() - kMargin - button.height();
    m_cancel->setGeometry((width() - button.width()) / 2, buttonTop, button.width(),
                          button.height());
    m_message->setGeometry(kMargin, kMargin, std::max(0, width() - 2 * kMargin),
                           std::max(0, buttonTop - 2 * kMargin));
}

void CWorkingWithCancelDlg::OnCancel()
{
    PumpMessages();
    if (!pm::askYesNoBox(this, tr("Are you sure that you want to stop this operation?"),
                         tr("Confirm"), false))
        return;
    // The work learns of this only when it polls a flag. The int behind m_pCancelFlag must live as
    // long as Cancel can be pressed.
    m_bCancelled = 1;
    if (m_pCancelFlag)
        *m_pCancelFlag = 1;
}

void CWorkingWithCancelDlg::reject()
{
    // Esc asks as Cancel does; the window stays until the work has ended.
    OnCancel();
}

void CWorkingWithCancelDlg::showEvent(QShowEvent *event)
{
    // The first show initialises the window, whoever shows it.
    if (!m_initialised) {
        // m_bShowCancel is read on the first show only, and later shows leave m_bCancelled as it
        // stands.
        m_initialised = true;
        m_cancel->setVisible(m_bShowCancel != 0);
        m_bCancelled = 0;
    }
    // Moves the window to the end without a second entry: with A and B up, hiding and showing A
    // gives B, A, and Running() returns A.
    forget(this);
    shownDialogs().emplace_back(this);
    QDialog::showEvent(event);
}

void CWorkingWithCancelDlg::hideEvent(QHideEvent *event)
{
    forget(this);
    QDialog::hideEvent(event);
}

void CWorkingWithCancelDlg::closeEvent(QCloseEvent *event)
{
    // The title bar's close button is a Cancel; the owner's close is not.
    if (event->spontaneous()) {
        // Ignored before the question, so the window stays up whichever answer is given.
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}

void CWorkingWithCancelDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
}
