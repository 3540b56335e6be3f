/*
 * Shows a frameless start window painted from pictures in a zip archive and reports which of four
 * buttons was clicked. The first show event runs Prepare(), which loads the pictures, fits the
 * window to the background and places the buttons, so the archive path, the restore tip and the
 * disabled flag must be set before the window is shown. The three mouse handlers share the drag
 * state and stand in for the missing title bar.
 */
#include "desktop/common/dialogs/CPMR7IntroDlg.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/zip/CBWUnzipToMemory.h"
#include "foundation/zip/CBWZipDir.h"
#include "platform/UserInteraction.h"
#include "desktop/common/controls/CBWISImageButton.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

// Indexed by button and then by state. The rows follow the Choice values, so row 2 belongs to
// Restore, and the columns follow the order of the arguments of SetImages().
constexpr const char *kPictures[4][4] = {
    {"button_01.png", "button_over_01.png", "button_down_01.png", "button_disabled_01.png"},
    {"button_02.png", "button_over_02.png", "button_down_02.png", "button_disabled_02.png"},
    {"button_03.png", "button_over_03.png", "button_down_03.png", "button_disabled_03.png"},
    {"button_04.png", "button_over_04.png", "button_down_04.png", "button_disabled_04.png"},
};
constexpr int kButtonTops[4] = {77, 132, 185, 239};
constexpr int kButtonLeft = 13;
// Pictures are small; a larger entry is not read.
constexpr std::size_t kPictureLimit = 16 * 1024 * 1024;

// `note` is what the read adds for another user's link on the archive's way.
void tell(const char *format, const std::string &name, const std::string &note = {})
{
    // The name is put in by plain replacement, so a percent sign in it does no harm. The format
    // must contain %s: without it find() gives npos and replace() throws.
    std::string text(format);
    text.replace(text.find("%s"), 2, name);
    pm::userInteraction().showMessage(text + note, "Error", pm::MessageIcon::Error);
}

} // namespace

CPMR7IntroDlg::CPMR7IntroDlg(QWidget *parent, const pm::SettingsProfile *profile)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    const pm::SettingsProfile &settings
        = profile != nullptr ? *profile : pm::windowProfile();
    m_strPassword = settings.GetProfileString("IntroDialog", "ArchivePassword", "");
    const char *texts[4] = {"Create...", "Open...", "Restore...", "Exit..."};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new CBWISImageButton(this);
        m_buttons[i]->setText(QString::fromLatin1(texts[i]));
        m_buttons[i]->setAccessibleName(QString::fromLatin1(texts[i]));
        // The index is captured by value, as each button needs its own. Exit also closes with
        // Accepted, and m_nChoice starts at 0, the value of Create, so a caller has to check the
        // dialog's result before it reads the choice.
        connect(m_buttons[i], &QAbstractButton::clicked, this, [this, i] {
            m_nChoice = i;
            accept();
        });
    }
    resize(320, 300);
}

CPMR7IntroDlg::~CPMR7IntroDlg() = default;

// Each call reads the archive's directory anew, which makes 17 reads for a full set: the
// background and four states for each of four buttons. The output image is assigned only at the
// very end, so a failure leaves it untouched.
bool CPMR7IntroDlg::LoadArchiveImage(const std::string &name, QImage &image)
{
    CBWZipDir directory;
    const pm::HostPath archive = pm::HostPath::fromNative(m_strArchivePath);
    if (m_strArchivePath.empty() || !directory.ReadDirectory(archive, "*").ok()) {
        tell("Failed to init archive image: %s", name, pm::refusedReadNote(archive));
        return false;
    }
    const CBWZipEntryInfo *entry = directory.FindEntry(name);
    if (entry == nullptr) {
        tell("Failed to find image: %s", name);
        return false;
    }
    // The buffer has the full size of the limit; the count of bytes written tells how much of it
    // is picture data, and only that part is decoded.
    std::vector<char> buffer(kPictureLimit);
    std::size_t written = 0;
    CBWUnzipToMemory unzip;
    if (!unzip.ExtractEntry(archive, name, buffer, written, m_strPassword).ok()) {
        tell("Failed to extract image: %s", name);
        return false;
    }
    QImage loaded;
    if (!loaded.loadFromData(reinterpret_cast<const uchar *>(buffer.data()),
                             static_cast<int>(written))) {
        tell("Failed to initialize (load) image: %s", name);
        return false;
    }
    image = loaded;
    return true;
}

bool CPMR7IntroDlg::LoadImages()
{
    if (m_bImagesLoaded)
        return true;
    // The flag marks the attempt and not its success. Being set first, it keeps a broken archive
    // from being reported again on a later call.
    m_bImagesLoaded = true;
    if (!LoadArchiveImage("background.png", m_imgBackground))
        return false;
    for (int i = 0; i < 4; ++i) {
        QImage states[4];
        for (int s = 0; s < 4; ++s) {
            if (!LoadArchiveImage(kPictures[i][s], states[s]))
                return false;
        }
        m_buttons[i]->SetImages(states[0], states[1], states[2], states[3]);
        m_buttons[i]->SetBackground(&m_imgBackground);
    }
    if (m_bRestoreDisabled)
        m_buttons[Restore]->SetState(CBWISImageButton::Disabled);
    return true;
}

void CPMR7IntroDlg::Prepare()
{
    if (m_bPrepared)
        return;
    m_bPrepared = true;
    if (LoadImages() && !m_imgBackground.isNull()) {
        setFixedSize(m_imgBackground.size());
        if (QWidget *owner = parentWidget()) {
            const QRect area = owner->frameGeometry();
            // Centers the window on its owner. With an owner at (100, 100) of 800 by 600 and a
            // background of 320 by 300, the centers are (499, 399) and (159, 149), which puts the
            // window at (340, 250). The two lines below keep a window larger than its owner from
            // starting left of it or above it.
            QPoint topLeft = area.center() - rect().center();
            topLeft.setX(std::max(topLeft.x(), area.left()));
            topLeft.setY(std::max(topLeft.y(), area.top()));
            move(topLeft);
        }
    }
    // Asks only for the background, so the buttons are placed even when one of their own pictures
    // failed to load.
    if (!m_imgBackground.isNull()) {
        for (int i = 0; i < 4; ++i) {
            m_buttons[i]->adjustSize();
            m_buttons[i]->move(kButtonLeft, kButtonTops[i]);
        }
    }
    if (!m_bRestoreDisabled)
        m_buttons[Restore]->setToolTip(pm::plainToolTip(pm::toQString(m_strRestoreTip)));
}

void CPMR7IntroDlg::showEvent(QShowEvent *event)
{
    // Runs before the base class handles the event, so that size and position are settled by then.
    Prepare();
    QDialog::showEvent(event);
}

void CPMR7IntroDlg::paintEvent(QPaintEvent *)
{
    if (m_imgBackground.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_imgBackground);
}

void CPMR7IntroDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        m_ptDragStart = event->position().toPoint();
        setCursor(Qt::SizeAllCursor);
    }
    QDialog::mousePressEvent(event);
}

void CPMR7IntroDlg::mouseMoveEvent(QMouseEvent *event)
{
    // Positions are relative to the window, which moves along. With the window at (100, 100), a
    // press at (10, 10) and a move to (15, 12) shift it to (105, 102), and the pointer is over
    // (10, 10) again; the start point therefore stays valid for the whole drag.
    if (m_bDragging)
        move(pos() + event->position().toPoint() - m_ptDragStart);
    QDialog::mouseMoveEvent(event);
}

void CPMR7IntroDlg::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_bDragging) {
        m_bDragging = false;
        unsetCursor();
    }
    QDialog::mouseReleaseEvent(event);
}
