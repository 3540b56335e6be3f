/*
 * Adds a preview panel to the program's file dialog and keeps it in step with the selection. A new
 * selection reaches OnFileNameChange, which reads the file's bytes, decodes them, turns the pixels
 * into a QImage and works out the draw size; the frame then paints from the image, sizes and
 * loaded flag the dialog holds. The check box gates both the reading and the painting, and its
 * state is stored when the dialog closes. BrowseForImage wraps all this into one modal call that
 * gives back a path.
 */
#include "desktop/settings/appearance/CImagePreviewFileDlg.h"

#include "project/screens/drawing/HeadlessImage.h"
#include "project/screens/drawing/ImageFileFilter.h"
#include "platform/HostFile.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/settings/core/appearance/ImagePreviewRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr const char *kSection = "Prefs";
constexpr const char *kKey = "ShowImagePreview";

const char *const kImagePatterns = pm::kGraphicFilePatterns.data();
const char *const kImageFilter = pm::kGraphicFilesFilter.data();

// The black frame the image is drawn in, centred at the dialog's draw size.
class ImagePreviewFrame : public QWidget
{
public:
    ImagePreviewFrame(CImagePreviewFileDlg &dialog, QWidget *parent)
        : QWidget(parent), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("PreviewFrame"));
        // The size is fixed because ComputeScale measures this widget: a frame that grew with the
        // layout would change the scale of the picture.
        setFixedSize(CImagePreviewFileDlg::kFrameWidth, CImagePreviewFileDlg::kFrameHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!m_dialog.IsLoaded() || !m_dialog.ShowPreviewCheck()->isChecked())
            return;
        // Half of the spare room goes to each side: a picture drawn 51 wide in the 71 wide frame
        // starts at x = 10.
        const int x = (width() - m_dialog.DrawWidth()) / 2;
        const int y = (height() - m_dialog.DrawHeight()) / 2;
        painter.drawImage(QRect(x, y, m_dialog.DrawWidth(), m_dialog.DrawHeight()),
                          m_dialog.Image());
    }

private:
    CImagePreviewFileDlg &m_dialog;
};

// The picture of an image read by the program's own readers, at its own
// depth: palette images keep their palette.
QImage pictureOf(const pm::PixelImage &px)
{
    const int w = static_cast<int>(px.width);
    const int h = static_cast<int>(px.height);
    const auto stride = static_cast<qsizetype>(px.rowBytes());
    // The QImages built on this pointer only borrow the buffer of `px`. Each one is returned
    // through copy(), so the result stays valid after the reader's image is destroyed, as happens
    // at the end of OnFileNameChange.
    const uchar *bits = px.pixels.data();
    QImage view;
    switch (px.bits) {
    case 32:
        return QImage(bits, w, h, stride, QImage::Format_RGBA8888).copy();
    case 24:
        return QImage(bits, w, h, stride, QImage::Format_RGB888).copy();
    case 8:
        view = QImage(bits, w, h, stride, QImage::Format_Indexed8);
        break;
    case 1:
        view = QImage(bits, w, h, stride, QImage::Format_Mono);
        break;
    default:
        // Any other depth gives a null image, which OnFileNameChange treats like a file that could
        // not be read.
        return {};
    }
    QList<QRgb> colours;
    // One bit can index 2 colours and eight bits 256, so the table covers every value a pixel can
    // hold. It has to be set before the final copy(), which carries it along.
    const int count = px.bits == 1 ? 2 : 256;
    for (int i = 0; i < count; ++i) {
        const pm::PaletteEntry &e = px.palette[static_cast<std::size_t>(i)];
        colours.push_back(qRgb(e.red, e.green, e.blue));
    }
    view.setColorTable(colours);
    return view.copy();
}

} // namespace

CImagePreviewFileDlg::CImagePreviewFileDlg(bool open, const QString &defaultExt,
                                           const QString &fileName, const std::string &filter,
                                           QWidget *parent)
    : pm::ProgramFileDialog(parent)
{
    setObjectName(QStringLiteral("ImagePreviewFile"));
    setAcceptMode(open ? AcceptOpen : AcceptSave);
    setFileMode(open ? ExistingFile : AnyFile);
    setDefaultSuffix(defaultExt);
    if (!filter.empty())
        setNameFilters(pm::fileTypeFilters(filter));
    // A pattern list in the name field only filters; a name is preset.
    if (!fileName.isEmpty() && !fileName.contains(QLatin1Char('*')))
        selectFile(fileName);

    m_panel = new QGroupBox(QStringLiteral("Preview"), this);
    m_panel->setObjectName(QStringLiteral("PreviewPanel"));
    auto *column = new QVBoxLayout(m_panel);
    m_showPreview = new QCheckBox(QStringLiteral("Show preview"), m_panel);
    m_width = new QLabel(QStringLiteral("Width:"), m_panel);
    m_height = new QLabel(QStringLiteral("Height:"), m_panel);
    m_depthCaption = new QLabel(QStringLiteral("Color depth:"), m_panel);
    m_depth = new QLabel(m_panel);
    // Room for this text is reserved from the start, so the panel does not change its width as
    // shorter depth texts come and go.
    m_depth->setMinimumWidth(fontMetrics().horizontalAdvance(
        QStringLiteral("32 bit (4 Billion Colors)")));
    m_frame = new ImagePreviewFrame(*this, m_panel);
    column->addWidget(m_showPreview);
    column->addWidget(m_width);
    column->addWidget(m_height);
    column->addWidget(m_depthCaption);
    column->addWidget(m_depth);
    column->addWidget(m_frame, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // columnCount() is one past the last column in use, so the panel gets a new column at the
    // right, spanning every row the grid has at this point.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_panel, 0, grid->columnCount(), grid->rowCount(), 1);

    // Without a stored value the preview is on. Any number but 0 counts as on.
    m_showPreview->setChecked(pm::windowProfile().GetProfileInt(kSection, kKey, 1) != 0);
    connect(m_showPreview, &QCheckBox::clicked, this,
            &CImagePreviewFileDlg::UpdatePreviewVisibility);
    connect(this, &ProgramFileDialog::currentChanged, this,
            &CImagePreviewFileDlg::OnFileNameChange);
    // setChecked does not emit clicked, so the stored switch has to be applied by hand once the
    // widgets exist.
    UpdatePreviewVisibility();
}

QString CImagePreviewFileDlg::BrowseForImage(QWidget *parent, const QString &initialFolder)
{
    CImagePreviewFileDlg dialog(true, {}, QString::fromLatin1(kImagePatterns), kImageFilter,
                                parent);
    dialog.setWindowTitle(QStringLiteral("Select Image File"));
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void CImagePreviewFileDlg::UpdatePreviewVisibility()
{
    const bool shown = m_showPreview->isChecked();
    for (QWidget *widget : {static_cast<QWidget *>(m_width), static_cast<QWidget *>(m_height),
                            static_cast<QWidget *>(m_depthCaption),
                            static_cast<QWidget *>(m_depth), m_frame})
        widget->setVisible(shown);
    // OnFileNameChange ignores selections made while the box is off, so the current one is read
    // now; otherwise the panel would show an earlier file.
    if (shown) {
        const QStringList selected = selectedFiles();
        OnFileNameChange(selected.isEmpty() ? QString() : selected.constFirst());
    }
}

void CImagePreviewFileDlg::clearPreview()
{
    // The image, the flag and the draw size are reset together, because the frame reads them as
    // one state when it paints.
    m_image = QImage();
    m_loaded = false;
    m_drawWidth = m_drawHeight = 0;
    m_width->setText(QStringLiteral("Width:"));
    m_height->setText(QStringLiteral("Height:"));
    m_depth->clear();
}

void CImagePreviewFileDlg::OnFileNameChange(const QString &path)
{
    if (!m_showPreview->isChecked())
        return;
    // A folder the author moves onto is no picture: nothing of it is read
    // (a refusal of a link on its way belongs to a file chosen through it).
    if (isListedFolder(path)) {
        clearPreview();
        m_frame->update();
        return;
    }
    // Each path from here on must reach restoreOverrideCursor: a return added in between would
    // leave the wait cursor over the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file is read as the screens read it, in the format its bytes show,
    // so every kind the filter offers is previewed at its own depth.
    // Its bytes are read as every file the program reads: a picture behind
    // another user's link is not previewed, and the author is told so once.
    pm::HeadlessImage file;
    QImage image;
    const pm::HostPath chosen = pm::HostPath::fromNative(pm::toUtf8(path));
    std::string bytes;
    // An empty path is turned into a failed read, so having no selection ends in clearPreview just
    // as an unreadable file does.
    const pm::Status read = path.isEmpty() ? pm::Status::failure({})
                                           : pm::readWholeFile(chosen, bytes, pm::kImageFileLimit);
    if (read.ok() &&
        file.LoadFileBytes(&bytes, chosen, CISImageEx::kFormatAuto, 0) == pm::ImageCodeOk)
        image = pictureOf(file.Pixels());
    const bool refused = pm::isRefusedLink(read);
    if (!image.isNull()) {
        m_image = image;
        m_loaded = true;
        m_width->setText(QStringLiteral("Width: %1").arg(image.width()));
        m_height->setText(QStringLiteral("Height: %1").arg(image.height()));
        m_depth->setText(pm::toQString(pm::colourDepthText(file.BitsPerPixel())));
        // ComputeScale takes the size from m_image, so the full-size picture must be stored there
        // first. The scaled copy replaces it below, while the labels keep the file's real width
        // and height.
        const int scale = ComputeScale();
        const pm::PreviewSize size = pm::previewDrawSize(image.width(), image.height(), scale);
        m_drawWidth = size.width;
        m_drawHeight = size.height;
        // A scale of 0 means the picture's own size, so nothing is resampled. A side of 0 is left
        // out as well, since QImage::scaled gives a null image for an empty size.
        if (scale > 0 && size.width > 0 && size.height > 0)
            m_image = image.scaled(size.width, size.height, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
    } else {
        clearPreview();
    }
    QApplication::restoreOverrideCursor();
    m_frame->update();
    // m_refusedPath holds the file already reported, so switching the preview off and on does not
    // repeat the message. Selecting a file that is not refused clears it, and going back to the
    // refused one reports it again; moving onto a folder leaves it as it is.
    if (refused && path != m_refusedPath) {
        m_refusedPath = path;
        pm::showMessageBox(this, pm::toQString(read.message()), QStringLiteral("Error"),
                           pm::MessageIcon::Warning);
    } else if (!refused) {
        m_refusedPath.clear();
    }
}

int CImagePreviewFileDlg::ComputeScale() const
{
    return pm::ComputeScale(m_frame->width(), m_frame->height(), m_image.width(),
                            m_image.height());
}

void CImagePreviewFileDlg::done(int result)
{
    // QDialog ends in done() on accepting and on cancelling alike, so the switch is stored either
    // way. With the flag cleared, a repaint during closing draws only the border.
    m_image = QImage();
    m_loaded = false;
    pm::windowProfile().WriteProfileInt(kSection, kKey, m_showPreview->isChecked() ? 1 : 0);
    ProgramFileDialog::done(result);
}
