#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

#include <string>

class CBWISImageButton;
namespace pm {
class SettingsProfile;
}

// A welcome window without a frame: a background picture and four picture
// buttons (Create, Open, Restore, Exit), all taken from a zip archive. Any
// button closes it with Accepted; m_nChoice tells which (0 to 3). Dragging
// anywhere on it moves it.
//
// The archive's entries may be encrypted: their password is the setting
// "IntroDialog"/"ArchivePassword" of the profile, never a text of the program.
class CPMR7IntroDlg : public QDialog
{
    Q_OBJECT

public:
    enum Choice { Create = 0, Open = 1, Restore = 2, Exit = 3 };

    // `profile` gives the archive's password (the window profile when null).
    explicit CPMR7IntroDlg(QWidget *parent = nullptr,
                           const pm::SettingsProfile *profile = nullptr);
    ~CPMR7IntroDlg() override;

    // One picture of the archive; a message ("Failed to init archive image: %s",
    // "Failed to find image: %s", "Failed to extract image: %s", "Failed to
    // initialize (load) image: %s") and false when it cannot be had.
    bool LoadArchiveImage(const std::string &name, QImage &image);
    // Every picture, once (the first attempt counts, whatever it gives); true
    // when all were loaded. Stops at the first failure.
    bool LoadImages();
    // Sizes the window to the background and places the buttons; done when
    // the window is first shown.
    void Prepare();

    CBWISImageButton *Button(int choice) const { return m_buttons[choice]; }

    std::string m_strArchivePath;
    std::string m_strRestoreTip;
    bool m_bRestoreDisabled = false;
    int m_nChoice = 0;
    QImage m_imgBackground;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::string m_strPassword;
    CBWISImageButton *m_buttons[4] = {};
    bool m_bImagesLoaded = false;
    bool m_bPrepared = false;
    bool m_bDragging = false;
    QPoint m_ptDragStart;
};
