/*
 * Runs the modal picker that loads gallery files as live screens, shows them with a description
 * and a preview, and hands back the paths of the chosen ones. exec() scans and loads on each run,
 * so the mask, the folders and the single-selection flag have to be set before it. A list item
 * carries in Qt::UserRole the index of its record in m_entries, and showSelection() and accept()
 * both reach the record through that index. The screens held here serve the preview; a caller gets
 * only paths and loads the files again itself.
 */
#include "desktop/screens/editor/gallery/CAddScreenGallery.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/controls/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Defined here because the header only forward-declares CPMRScreenBase, and the unique_ptr needs
// the complete type to delete it.
CScreenGalleryData::CScreenGalleryData() = default;
CScreenGalleryData::~CScreenGalleryData() = default;

CAddScreenGallery::CAddScreenGallery(CDesignDoc &document, bool whileInstalling, QWidget *parent)
    : QDialog(parent), m_doc(document), m_whileInstalling(whileInstalling),
      m_list(new QListWidget(this)), m_description(pm::newPlainLabel(QString(), this)),
      m_preview(new CScreenPreviewWindow(this))
{
    setObjectName(QStringLiteral("ScreensGallery"));
    setWindowTitle(QStringLiteral("Screen Gallery"));
    // These are defaults: a caller may replace them until exec() reads them.
    m_Folders = {CDirectoryManager::GetFolder(3), CDirectoryManager::GetFolder(4)};
    m_list->setObjectName(QStringLiteral("GalleryList"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_description->setObjectName(QStringLiteral("GalleryDescription"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_preview->SetDocument(&document);

    auto *descriptionGroup = new QGroupBox(QStringLiteral("Description"), this);
    (new QVBoxLayout(descriptionGroup))->addWidget(m_description);
    descriptionGroup->setMinimumHeight(90);
    auto *left = new QVBoxLayout;
    auto *listLabel = new QLabel(QStringLiteral("&Screens:"), this);
    listLabel->setBuddy(m_list);
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    left->addWidget(descriptionGroup);
    auto *previewGroup = new QGroupBox(QStringLiteral("Preview"), this);
    (new QVBoxLayout(previewGroup))->addWidget(m_preview);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 0);
    top->addWidget(previewGroup, 1);
    // OK, Cancel, and Help with F1 anywhere in the dialog.
    auto *buttons = pm::newDialogButtons(*this, "SCREEN_GALLERY");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { showSelection(); });
    // A double click passes the same checks as OK.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

CAddScreenGallery::~CAddScreenGallery() = default;

int CAddScreenGallery::exec()
{
    loadGallery();
    pm::restorePlacement(*this, "ScreensGallery", QSize(640, 420));
    m_list->clearSelection();
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        m_list->item(0)->setSelected(true);
    }
    // Called directly so that the first screen is shown without relying on a selection signal.
    showSelection();
    const int result = QDialog::exec();
    pm::savePlacement(*this, "ScreensGallery");
    return result;
}

void CAddScreenGallery::loadGallery()
{
    const pm::WaitCursor wait;
    // Records and items are emptied together, because the items hold indexes into m_entries.
    m_entries.clear();
    m_list->clear();
    for (pm::GalleryEntry &entry : pm::ScanGallery(m_Folders, m_VisibilityMask)) {
        CPMRScreenList loaded;
        // A file that fails to load or holds no screen is left out without a message, so the list
        // can be shorter than the scan.
        if (!m_doc.LoadScreenFile(&loaded, entry.path, m_whileInstalling ? 1 : 0)
            || loaded.empty())
            continue;
        auto data = std::make_unique<CScreenGalleryData>();
        // The entry is moved only after its path was used for loading.
        data->entry = std::move(entry);
        // Only the first screen of a file is kept; others are freed with the loaded list.
        data->screen = std::move(loaded.front());
        // The project's theme is applied to the copy in memory; when no such theme is found the
        // screen keeps its own look.
        if (const CPMRThemeData *theme =
                m_doc.Workspace().m_Themes.FindTheme(m_doc.m_Content.m_ProjectData.m_ProjectTheme))
            m_doc.Workspace().m_Themes.ApplyTheme(data->screen.get(), theme);
        // A gallery screen may come from another author: its name and
        // description show as written, never turned round.
        auto *item = new QListWidgetItem(
            pm::withoutDirectionControls(pm::toQString(data->entry.name)), m_list);
        // Taken before push_back, so it is the slot the record is about to get: if the second of
        // three files is skipped, the third gets index 1.
        item->setData(Qt::UserRole, static_cast<int>(m_entries.size()));
        m_entries.push_back(std::move(data));
    }
}

void CAddScreenGallery::showSelection()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // With nothing selected, the last description and preview stay.
    if (selected.isEmpty())
        return;
    // Starts one past the last row so that any selected row is lower. selectedItems() promises no
    // order: rows 4 and 2 give 2.
    int first = m_list->count();
    for (QListWidgetItem *item : selected)
        first = std::min(first, m_list->row(item));
    const auto &data = m_entries[static_cast<std::size_t>(
        m_list->item(first)->data(Qt::UserRole).toInt())];
    m_description->setText(pm::withoutDirectionControls(pm::toQString(data->entry.description)));
    m_preview->ShowScreen(data->screen.get());
}

void CAddScreenGallery::accept()
{
    // Cleared first, so a refused OK leaves no paths from an earlier run.
    m_ChosenFiles.clear();
    std::vector<int> rows;
    // Walking the rows from the top gives list order, whatever order they were clicked in.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            rows.push_back(row);
    }
    // Returning before QDialog::accept() keeps the dialog open for another try.
    if (rows.empty()) {
        pm::showNotice(this, QStringLiteral("Select a screen to add."));
        return;
    }
    if (m_SingleSelection && rows.size() > 1) {
        pm::showNotice(this, QStringLiteral("Select only one screen."));
        return;
    }
    for (int row : rows)
        m_ChosenFiles.push_back(m_entries[static_cast<std::size_t>(
            m_list->item(row)->data(Qt::UserRole).toInt())]->entry.path);
    QDialog::accept();
}
