#pragma once

#include "desktop/common/dialogs/ProgramFileDialog.h"
#include <QImage>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

// The file dialog with which the author picks an image (for the setup's
// background window or a screen's style): the program's own file dialog with
// a panel beside it that shows the selected file scaled into a small frame,
// with its width, height and colour depth. The panel's switch is remembered
// in the profile ("Prefs", "ShowImagePreview").
class CImagePreviewFileDlg : public pm::ProgramFileDialog
{
    Q_OBJECT

public:
    // `filter` is in the program's form ("Description|*.a;*.b|...||");
    // `fileName` presets the name field (often the pattern list).
    CImagePreviewFileDlg(bool open, const QString &defaultExt, const QString &fileName,
                         const std::string &filter, QWidget *parent = nullptr);

    // The image file dialog every image browse button opens: "Select Image
    // File" over the graphic formats, an existing file to be chosen. Gives
    // the chosen path, or an empty text when the author cancelled.
    static QString BrowseForImage(QWidget *parent, const QString &initialFolder = {});

    // Shows or hides the preview and its labels as the check box says, and
    // reads the selection again when shown.
    void UpdatePreviewVisibility();
    // Loads `path` into the preview (while the preview is on) and repaints;
    // a file behind another user's link is told (once while it stays
    // selected), the link and its owner named.
    void OnFileNameChange(const QString &path);
    // The percentage the image is drawn at in the frame (0: its own size).
    int ComputeScale() const;

    bool IsLoaded() const { return m_loaded; }
    int DrawWidth() const { return m_drawWidth; }
    int DrawHeight() const { return m_drawHeight; }
    const QImage &Image() const { return m_image; }
    QCheckBox *ShowPreviewCheck() const { return m_showPreview; }
    QLabel *WidthLabel() const { return m_width; }
    QLabel *HeightLabel() const { return m_height; }
    QLabel *DepthCaption() const { return m_depthCaption; }
    QLabel *DepthLabel() const { return m_depth; }
    QWidget *PreviewFrame() const { return m_frame; }
    QGroupBox *PreviewPanel() const { return m_panel; }

    // The preview frame's size.
    static constexpr int kFrameWidth = 71;
    static constexpr int kFrameHeight = 58;

public slots:
    void done(int result) override;

private:
    void clearPreview();

    QImage m_image;
    bool m_loaded = false;
    int m_drawWidth = 0;
    int m_drawHeight = 0;
    QGroupBox *m_panel;
    QCheckBox *m_showPreview;
    QLabel *m_width;
    QLabel *m_height;
    QLabel *m_depthCaption;
    QLabel *m_depth;
    QWidget *m_frame;
    QString m_refusedPath;
};
