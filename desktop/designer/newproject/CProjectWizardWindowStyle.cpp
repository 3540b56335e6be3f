/*
 * Lets the user choose between a wizard on its own and one over a background window, and set that
 * background as a colour, a gradient or an image. initializePage copies the shared m_values into
 * the controls, and SaveValues copies the controls back. A click on a radio button goes through
 * UpdateEnabling, which saves first and then works out from the saved values which controls can be
 * used. Loading must therefore be complete before UpdateEnabling runs.
 */
#include "desktop/designer/newproject/CProjectWizardWindowStyle.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/appearance/CBWColorButton.h"
#include "desktop/settings/appearance/CImagePreviewFileDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using pm::toQString;
using pm::toUtf8;

CProjectWizardWindowStyle::CProjectWizardWindowStyle(CDesignDoc &document,
                                                     CProjectWizardValues &values,
                                                     QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_WINDOW_SETTINGS",
                         QStringLiteral("Window Style"), parent),
      m_appStyle(new QButtonGroup(this)), m_bgStyle(new QButtonGroup(this)),
      m_appearance(new QGroupBox(QStringLiteral("Background appearance"), this)),
      m_solid(new CBWColorButton(0x808000, m_appearance)),
      m_gradTop(new CBWColorButton(0xB67159, m_appearance)),
      m_gradBottom(new CBWColorButton(0xE3C2B4, m_appearance)),
      m_image(NamedEdit(m_appearance, QStringLiteral("BackgroundImage"))),
      m_browse(BrowseButton(m_appearance, QStringLiteral("BrowseBackgroundImage")))
{
    const QString styles[] = {QStringLiteral("&Wizard only"),
                              QStringLiteral("Bac&kground window with wizard")};
    // The loop index becomes the button's id, and SaveValues writes that id to m_nAppStyle.
    // Reordering the texts would change what a stored number means: 0 is the wizard only, 1 adds
    // the background window.
    for (int style = 0; style < 2; ++style) {
        auto *button = new QRadioButton(styles[style], this);
        button->setObjectName(QStringLiteral("AppStyle%1").arg(style));
        m_appStyle->addButton(button, style);
        Body()->addWidget(button);
    }
    m_appearance->setObjectName(QStringLiteral("Appearance"));
    auto *grid = new QGridLayout(m_appearance);
    const QString backgrounds[] = {QStringLiteral("&Solid colour"), QStringLiteral("&Gradient"),
                                   QStringLiteral("I&mage")};
    // The id doubles as the grid row, so each choice stands beside its own controls: 0 with the
    // solid colour, 1 with the two gradient colours, 2 with the image path and its browse button.
    for (int style = 0; style < 3; ++style) {
        auto *button = new QRadioButton(backgrounds[style], m_appearance);
        button->setObjectName(QStringLiteral("BGStyle%1").arg(style));
        m_bgStyle->addButton(button, style);
        grid->addWidget(button, style, 0);
    }
    m_solid->setObjectName(QStringLiteral("SolidColor"));
    m_gradTop->setObjectName(QStringLiteral("GradientTop"));
    m_gradBottom->setObjectName(QStringLiteral("GradientBottom"));
    grid->addWidget(m_solid, 0, 1);
    auto *gradient = new QHBoxLayout;
    gradient->addWidget(m_gradTop);
    gradient->addWidget(m_gradBottom);
    gradient->addStretch();
    grid->addLayout(gradient, 1, 1);
    auto *image = new QHBoxLayout;
    image->addWidget(m_image, 1);
    image->addWidget(m_browse);
    grid->addLayout(image, 2, 1);
    grid->setColumnStretch(1, 1);
    Body()->addWidget(m_appearance);
    Body()->addStretch();
    // The Tab key, and the focus the page starts with, follow the order the
    // controls are shown in, not the order they were made in.
    const QList<QWidget *> shown = {m_appStyle->button(0), m_appStyle->button(1),
                                    m_bgStyle->button(0),  m_solid,
                                    m_bgStyle->button(1),  m_gradTop,
                                    m_gradBottom,          m_bgStyle->button(2),
                                    m_image,               m_browse};
    // Each call links one neighbouring pair, so the ten controls need nine calls, made from first
    // to last to form one chain.
    for (qsizetype i = 1; i < shown.size(); ++i)
        setTabOrder(shown[i - 1], shown[i]);
    // idClicked comes from a click, not from setChecked, which is why initializePage has to call
    // UpdateEnabling itself.
    connect(m_appStyle, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
    connect(m_bgStyle, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
    connect(m_browse, &QToolButton::clicked, this, &CProjectWizardWindowStyle::OnBrowse);
}

void CProjectWizardWindowStyle::initializePage()
{
    // An id without a button gives null, and the selection then stays as it was.
    if (QAbstractButton *button = m_appStyle->button(m_values.m_nAppStyle))
        button->setChecked(true);
    if (QAbstractButton *button = m_bgStyle->button(m_values.m_nBGStyle))
        button->setChecked(true);
    m_solid->SetColor(m_values.m_SolidColor);
    m_gradTop->SetColor(m_values.m_GradTopColor);
    m_gradBottom->SetColor(m_values.m_GradBottomColor);
    m_image->setText(toQString(m_values.m_strBGImagePath));
    // This has to come last: UpdateEnabling begins by saving the controls, so an earlier call
    // would overwrite values in m_values that had not been loaded yet.
    UpdateEnabling();
}

void CProjectWizardWindowStyle::SaveValues()
{
    m_values.m_nAppStyle = m_appStyle->checkedId();
    m_values.m_nBGStyle = m_bgStyle->checkedId();
    m_values.m_SolidColor = m_solid->GetColor();
    m_values.m_GradTopColor = m_gradTop->GetColor();
    m_values.m_GradBottomColor = m_gradBottom->GetColor();
    m_values.m_strBGImagePath = toUtf8(m_image->text());
}

// Runs after loading and after a click on either group of radio buttons.
void CProjectWizardWindowStyle::UpdateEnabling()
{
    // The enabling below is computed from m_values and not from the controls, so the new selection
    // must be stored first.
    SaveValues();
    const pm::WindowStyleEnabling enabling =
        pm::windowStyleEnabling(m_values.m_nAppStyle, m_values.m_nBGStyle);
    // Disabling the group box also disables everything inside it, whatever the flags set below
    // say; those flags take effect while the box itself is enabled.
    m_appearance->setEnabled(enabling.backgrounds);
    m_solid->setEnabled(enabling.solid);
    m_gradTop->setEnabled(enabling.gradient);
    m_gradBottom->setEnabled(enabling.gradient);
    m_image->setEnabled(enabling.image);
    m_browse->setEnabled(enabling.image);
}

void CProjectWizardWindowStyle::OnBrowse()
{
    const QString path = CImagePreviewFileDlg::BrowseForImage(this);
    // With no path returned, both the field and the stored value keep what they had.
    if (path.isEmpty())
        return;
    m_image->setText(path);
    // Setting the text triggers no save, so the path is stored here without waiting for the next
    // SaveValues.
    m_values.m_strBGImagePath = toUtf8(path);
}
