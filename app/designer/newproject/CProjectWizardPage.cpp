/*
 * Provides what the pages of the project wizard have in common: the picture band, the bold
 * heading, the body layout that a page fills, and helpers for fields, browse buttons and refusals.
 * When the user moves on, validatePage stores the page's fields in the values and then lets the
 * page check them. A page therefore supplies SaveValues and, if it can refuse, CheckPage.
 */
#include "app/designer/newproject/CProjectWizardPage.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "ui/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using pm::toQString;

namespace {

// The width of the picture band (92 dialog units of the pages).
constexpr int kBandWidth = 138;

// The picture on the left of every page: "projw.jpi" of the data folder,
// fitted to the band; without the file the band stays empty.
class ProjectWizardBand final : public QWidget
{
public:
    ProjectWizardBand(const std::string &picturePath, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PictureBand"));
        setFixedWidth(kBandWidth);
        QImageReader reader(toQString(picturePath));
        // Recognises the format by the file's content, since the extension "jpi" does not tell it.
        // A failed read leaves a null image, which paintEvent skips.
        reader.setDecideFormatFromContent(true);
        m_picture = reader.read();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.isNull())
            return;
        // The scaled copy is kept between paints and made anew only when the widget's size has
        // changed.
        if (m_scaled.size() != size())
            m_scaled = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_scaled);
    }

private:
    QImage m_picture;
    QImage m_scaled;
};

} // namespace

CProjectWizardPage::CProjectWizardPage(CDesignDoc &document, CProjectWizardValues &values,
                                       const char *helpKey, const QString &heading,
                                       QWidget *parent)
    : QWizardPage(parent), m_document(document), m_values(values), m_helpKey(helpKey),
      m_body(new QVBoxLayout)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const std::string dataFolder =
        pm::withoutTrailingSeparators(document.Folders().GetFolderPath(12), pm::PathStyle::Host);
    // Trailing separators were taken off above, so the joined path has exactly one slash before
    // the name.
    row->addWidget(new ProjectWizardBand(dataFolder + "/projw.jpi", this));
    auto *title = new QLabel(heading, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_body->addWidget(title);
    m_body->addSpacing(6);
    row->addLayout(m_body, 1);
}

// The order matters: CheckPage judges the stored values, so the fields must be saved first.
// Returning false keeps the wizard on this page.
bool CProjectWizardPage::validatePage()
{
    SaveValues();
    return CheckPage();
}

// Shows the message first and then moves the focus to the field at fault; pass null when no single
// field is to blame.
void CProjectWizardPage::Refuse(std::string_view text, QWidget *field)
{
    pm::userInteraction().showMessage(text, "Notice", pm::MessageIcon::Warning);
    if (field)
        field->setFocus();
}

QToolButton *CProjectWizardPage::BrowseButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("Browse"));
    return button;
}

QLineEdit *CProjectWizardPage::NamedEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}
