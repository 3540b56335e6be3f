#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CDesignDoc;
class CPMRScreenBase;

// One cached picture of a screen.
struct CScreenPreviewData
{
    // What the screen was when the picture was taken (its archive image): the
    // cache's key. Never the screen's address, which a later screen may reuse.
    std::string identity;
    QImage full;
    QSize scaledSize;
    QImage scaled;
};

// The thumbnail of a screen beside the screen lists, the gallery and the theme
// page: the screen's preview window pictured off screen, scaled down to fit
// (never enlarged) and centred, in a sunken frame. Pictures are cached by what
// the screen holds, so showing a screen again costs nothing and a changed
// screen is pictured anew; the pages clear the cache when the screens may have
// changed in ways the picture cannot follow (undo, redo, a theme, Cancel).
class CScreenPreviewWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CScreenPreviewWindow(QWidget *parent = nullptr);
    ~CScreenPreviewWindow() override;

    // The document whose design-time constants and language the pictures use.
    void SetDocument(CDesignDoc *document) { m_document = document; }

    // Shows the screen (taking its picture when none is cached), or nothing.
    void ShowScreen(CPMRScreenBase *screen);
    void ClearPreviews();
    // Forgets the picture shown; the next ShowScreen of that screen takes a new one.
    void DropCurrent();

    // For tests: how many pictures were taken, and the one shown.
    int CaptureCount() const { return m_captures; }
    std::size_t CacheSize() const { return m_cache.size(); }
    const CScreenPreviewData *Current() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<std::unique_ptr<CScreenPreviewData>> m_cache;
    CScreenPreviewData *m_current = nullptr;
    CDesignDoc *m_document = nullptr;
    int m_captures = 0;
};
