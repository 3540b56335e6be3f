#pragma once

#include "desktop/screens/editor/core/gallery/ScreenGallery.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CDesignDoc;
class CPMRScreenBase;
class CScreenPreviewWindow;
class QLabel;
class QListWidget;

// One screen of the gallery as its dialog holds it.
struct CScreenGalleryData
{
    pm::GalleryEntry entry;
    std::unique_ptr<CPMRScreenBase> screen;
    CScreenGalleryData();
    ~CScreenGalleryData();
};

// The screen gallery: the screens of the program's and the common screens
// folders that suit the list being edited (by the visibility mask), sorted by
// name, with the description and a preview of the one selected; the result is
// the chosen entries' files in list order.
class CAddScreenGallery : public QDialog
{
    Q_OBJECT

public:
    CAddScreenGallery(CDesignDoc &document, bool whileInstalling, QWidget *parent = nullptr);
    ~CAddScreenGallery() override;

    // Set before the dialog runs.
    int m_VisibilityMask = 15;
    bool m_SingleSelection = false;
    // The folders scanned; the program's and the common screens folders.
    std::vector<std::string> m_Folders;
    // After OK.
    std::vector<std::string> m_ChosenFiles;

    int exec() override;
    QListWidget *List() const { return m_list; }
    QLabel *Description() const { return m_description; }
    CScreenPreviewWindow *Preview() const { return m_preview; }

public slots:
    void accept() override;

private:
    void loadGallery();
    void showSelection();

    CDesignDoc &m_doc;
    bool m_whileInstalling;
    std::vector<std::unique_ptr<CScreenGalleryData>> m_entries;
    QListWidget *m_list;
    QLabel *m_description;
    CScreenPreviewWindow *m_preview;
};
