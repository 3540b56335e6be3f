#pragma once

#include <QImage>

class CDesignDoc;
class CPMRScreenBase;
class QWidget;

// Takes the picture of one screen: a copy of it runs in a hidden preview over
// `owner` (the preview's canvas, laid out for the screen but never shown),
// and the picture is the canvas with our frame and caption around it, as the
// author sees the preview window. The screen passed in is never changed, and
// neither is the document: the copy is expanded with design-time constants of
// its own, so painting never reloads the document's. The copy shows the
// project's current language, else its default one. A null picture when no
// copy of the screen can be made or the canvas cannot be created.
class CGetScreenShotInvisible
{
public:
    virtual ~CGetScreenShotInvisible() = default;
    static QImage Capture(QWidget *owner, CPMRScreenBase &screen, CDesignDoc *document);
};
