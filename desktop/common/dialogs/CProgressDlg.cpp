/*
 * Shows the progress of work that runs on the interface thread and lets the user ask for its end.
 * Create() disables the owner and shows the window, the work then moves the bar and polls for
 * Cancel, and DestroyWindow() undoes what Create() did. Since the work holds the thread, clicks
 * and repaints get through only when a call pumps the events. Cancelling just sets flags; the work
 * itself must notice them and stop.
 */
#include "desktop/common/dialogs/CProgressDlg.h"
#include "desktop/common/interaction/PlainText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

CProgressDlg::CProgressDlg(const QString &caption)
    : m_status(pm::newPlainLabel(QString(), this)),
      m_subStatus(pm::newPlainLabel(QString(), this)), m_bar(new QProgressBar(this)),
      m_percent(new QLabel(this)), m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(caption.isEmpty() ? tr("Progress") : caption);
    m_bar->setTextVisible(false);
    // Room for the widest text is reserved, so the bar does not change its width as the digits
    // grow.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100%"))
                               + 4);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Enter must not reach Cancel through the default button.
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CProgressDlg::OnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_subStatus);
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(m_bar, 1);
    barRow->addWidget(m_percent);
    layout->addLayout(barRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_cancel);
    layout->addLayout(buttonRow);
    resize(360, 140);
}

CProgressDlg::~CProgressDlg()
{
    // The owner never stays disabled behind a window that is gone.
    DestroyWindow();
}

int CProgressDlg::Percent(int position, int lower, int upper)
{
    // An empty range has no share to show.
    if (upper == lower)
        return 0;
    // The 64-bit steps keep a wide range or the factor 100 from overflowing. Position 30 in 20 to
    // 40 gives 10 * 100 / 20 = 50; position 150 in 0 to 100 gives 150, shown as 50. Fractions are
    // cut off, so 199 of 200 is still 99.
    const long long percent = (static_cast<long long>(position) - lower) * 100
                              / (static_cast<long long>(upper) - lower);
    return static_cast<int>(percent == 100 ? percent : percent % 100);
}

QString CProgressDlg::PercentText(int position, int lower, int upper)
{
    return QString::number(Percent(position, lower, upper)) + QLatin1Char('%');
}

bool CProgressDlg::Create(QWidget *owner)
{
    m_owner = owner != nullptr ? owner->window() : nullptr;
    // An owner that is already disabled is left alone and not remembered, so DestroyWindow() will
    // not enable what someone else disabled.
    if (m_owner != nullptr && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_bParentDisabled = 1;
    }
    // Changing the parent hides the window, hence the show() further down.
    setParent(m_owner, Qt::Dialog);
    // A window stays enabled when its owner is not.
    setEnabled(true);
    setModal(false);
    applyRange();
    m_nPos = m_nLower;
    m_bar->setValue(m_nLower);
    m_percent->clear();
    show();
    return isVisible();
}

// May be called repeatedly, as the destructor does after the work: the cleared flag makes a second
// call leave the owner alone.
void CProgressDlg::DestroyWindow()
{
    hide();
    if (m_bParentDisabled && m_owner != nullptr)
        m_owner->setEnabled(true);
    m_bParentDisabled = 0;
}

// A range of 0 to 0 becomes 0 to 1 for the bar only; the members keep the given bounds. At INT_MAX
// nothing is added, as that would overflow.
void CProgressDlg::applyRange()
{
    // The bar needs room to draw; an empty range shows an empty bar.
    m_bar->setRange(m_nLower, std::max(m_nUpper, m_nLower == INT_MAX ? m_nLower : m_nLower + 1));
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    applyRange();
}

void CProgressDlg::SetStep(int step)
{
    m_nStep = step;
}

// Handlers run inside this call, OnCancel() among them, so members may have changed when it
// returns.
void CProgressDlg::pump()
{
    QCoreApplication::processEvents();
}

void CProgressDlg::showPosition(int position)
{
    // The bounds are sorted because std::clamp requires the lower one first, and SetRange()
    // accepts them in either order.
    const int low = std::min(m_nLower, m_nUpper);
    const int high = std::max(m_nLower, m_nUpper);
    m_nPos = std::clamp(position, low, high);
    m_bar->setValue(m_nPos);
    const QString text = PercentText(position, m_nLower, m_nUpper);
    if (m_percent->text() != text)
        m_percent->setText(text);
}

int CProgressDlg::SetPos(int position)
{
    pump();
    // Read after the events were handled, since a handler may have moved the bar.
    const int previous = m_nPos;
    showPosition(position);
    return previous;
}

int CProgressDlg::OffsetPos(int offset)
{
    pump();
    const int previous = m_nPos;
    // Added in 64 bits and then held to the range of int, so a large offset cannot overflow.
    showPosition(static_cast<int>(std::clamp<long long>(static_cast<long long>(previous) + offset,
                                                        INT_MIN, INT_MAX)));
    return previous;
}

int CProgressDlg::StepIt()
{
    return OffsetPos(m_nStep);
}

void CProgressDlg::SetStatus(const QString &text)
{
    m_status->setText(text);
}

void CProgressDlg::SetSubStatus(const QString &text)
{
    m_subStatus->setText(text);
}

bool CProgressDlg::CheckCancelButton()
{
    pump();
    const bool cancelled = m_bCancel != 0;
    // Clearing makes each press count once. The work's own flag behind m_pCancelFlag is not reset
    // here.
    m_bCancel = 0;
    return cancelled;
}

void CProgressDlg::OnCancel()
{
    m_bCancel = 1;
    if (m_pCancelFlag != nullptr)
        *m_pCancelFlag = 1;
}

void CProgressDlg::accept() {}

// The base class is not called, as it would hide the window while the work still runs.
void CProgressDlg::reject()
{
    OnCancel();
}

void CProgressDlg::closeEvent(QCloseEvent *event)
{
    // The title bar's close is a Cancel; the work ends the window.
    if (event->spontaneous()) {
        event->ignore();
        OnCancel();
        return;
    }
    // For a visible window the base class turns a close() from the program into reject(), which
    // again only sets the flags.
    QDialog::closeEvent(event);
}
