/*
 * Collects the name, the description and the list bits of a gallery entry, and leaves the saving
 * to the caller. The caller fills the public members, exec() copies them into the controls, and
 * accept() copies the answers back once the name has passed. The kLists table ties each check box
 * to its visibility bit, and its order is shared by the constructor, exec(), accept() and
 * ListBox().
 */
#include "desktop/screens/editor/gallery/CExportScreenDlg.h"

#include "desktop/screens/editor/core/gallery/ScreenGallery.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"
#include "desktop/common/controls/DialogButtons.h"
#include "platform/HostFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>


namespace {

struct ListBoxInfo
{
    // The ampersand marks the access key of the check box.
    const char *text;
    int bit;
    // True for the lists that stay available when m_WhileScreens is set.
    bool whileList;
};
// The order is the one ListBox() promises, and m_lists uses the same index, so rows cannot be
// moved here alone.
constexpr ListBoxInfo kLists[6] = {
    {"&Before Installing", pm::kGalleryBeforeInstalling, false},
    {"&While Installing", pm::kGalleryWhileInstalling, true},
    {"&After Installing", pm::kGalleryAfterInstalling, false},
    {"Before &Uninstalling", pm::kGalleryBeforeUninstalling, false},
    {"While U&ninstalling", pm::kGalleryWhileUninstalling, true},
    {"After Uni&nstalling", pm::kGalleryAfterUninstalling, false},
};

} // namespace

CExportScreenDlg::CExportScreenDlg(std::string galleryFolder, QWidget *parent)
    : QDialog(parent), m_gallery(std::move(galleryFolder)), m_name(new QLineEdit(this)),
      m_description(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ExportScreenDlg"));
    setWindowTitle(QStringLiteral("Add to Gallery"));
    m_name->setObjectName(QStringLiteral("GalleryName"));
    m_description->setObjectName(QStringLiteral("GalleryDescription"));
    auto *group = new QGroupBox(QStringLiteral("Show in screen lists"), this);
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < 6; ++i) {
        m_lists[i] = new QCheckBox(QString::fromLatin1(kLists[i].text), group);
        // The object name carries the visibility bit, not the position in the table.
        m_lists[i]->setObjectName(QStringLiteral("List%1").arg(kLists[i].bit));
        // Fills two columns of three: index 4 lands in row 1, column 1, beside index 1, so each
        // installing list faces its uninstalling twin.
        grid->addWidget(m_lists[i], i % 3, i / 3);
    }
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Screen &name:"), m_name);
    form->addRow(QStringLiteral("&Description:"), m_description);
    // OK, Cancel, and Help with F1 anywhere in the dialog.
    auto *buttons = pm::newDialogButtons(*this, "ADD_TO_GALLERY");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

CExportScreenDlg::~CExportScreenDlg() = default;

int CExportScreenDlg::exec()
{
    m_name->setText(pm::toQString(m_strScreenName));
    m_description->setPlainText(pm::toQString(m_strDescription));
    for (int i = 0; i < 6; ++i) {
        // With m_WhileScreens set, only indexes 1 and 4 stay enabled.
        const bool enabled = !m_WhileScreens || kLists[i].whileList;
        m_lists[i]->setEnabled(enabled);
        // Unticked as well as disabled, because accept() reads the ticks without asking whether a
        // box is enabled.
        if (!enabled)
            m_lists[i]->setChecked(false);
    }
    pm::restorePlacement(*this, "AddToGallery", QSize(420, 340));
    const int result = QDialog::exec();
    pm::savePlacement(*this, "AddToGallery");
    return result;
}

void CExportScreenDlg::accept()
{
    const std::string name = pm::toUtf8(m_name->text());
    // The name is checked before it becomes part of a path below.
    const pm::Status check = pm::CheckGalleryEntryName(name);
    if (!check.ok()) {
        pm::showNotice(this, pm::toQString(check.message()));
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    // An empty gallery folder skips the question. Answering no returns with the dialog open and
    // the result members unchanged.
    if (!m_gallery.empty() && pm::pathExists(pm::HostPath::fromNative(m_gallery + "/" + name))
        && !pm::askYesNoBox(this, QString::fromLatin1(pm::kEntryExists),
                            QStringLiteral("Confirm"), false))
        return;
    m_strScreenName = name;
    m_strDescription = pm::toUtf8(m_description->toPlainText());
    // Built anew from the ticks: boxes with the bits 1 and 4 give 5, and no tick gives 0, which is
    // accepted.
    m_Visibility = 0;
    for (int i = 0; i < 6; ++i) {
        if (m_lists[i]->isChecked())
            m_Visibility |= kLists[i].bit;
    }
    QDialog::accept();
}
