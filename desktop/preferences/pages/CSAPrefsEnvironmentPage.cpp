/*
 * Builds a page for the missing-file colour and four theme lists, filled from m_values and the
 * ThemeChoices passed in. The colour lives in m_missing, with the button merely showing it, and
 * each list stands for a number through its current index. SetMissingFileColour is the one way the
 * colour changes, both when the page opens and after the colour dialog. SaveControls packs the
 * colour again and stores the list positions, so it needs the controls that OnInitDialog makes.
 */
#include "desktop/preferences/pages/CSAPrefsEnvironmentPage.h"

#include "desktop/common/interaction/QtText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Preferences keep colours as 0x00BBGGRR.
QColor colourOf(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                  static_cast<int>((bgr >> 16) & 0xff));
}

// The reverse of colourOf: red 0, green 128 and blue 255 give 0 | 0x8000 | 0xFF0000 = 0x00FF8000.
// Shifts bind tighter than |, so no brackets are needed. The colour's alpha is dropped.
std::uint32_t bgrOf(const QColor &colour)
{
    const auto red = static_cast<std::uint32_t>(colour.red());
    const auto green = static_cast<std::uint32_t>(colour.green());
    const auto blue = static_cast<std::uint32_t>(colour.blue());
    return red | green << 8 | blue << 16;
}

} // namespace

// m_choices is a copy, so the caller's tables need not live as long as the page.
CSAPrefsEnvironmentPage::CSAPrefsEnvironmentPage(pm::PreferencePageValues &values,
                                                 const pm::ThemeChoices &choices, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_ENVIRONMENT", parent), m_choices(choices)
{
    setObjectName(QStringLiteral("EnvironmentPage"));
}

// Makes a list whose item positions are the stored numbers, so items must keep the order of their
// table.
QComboBox *CSAPrefsEnvironmentPage::combo(const QString &name,
                                          const std::vector<std::string> &items, int value)
{
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    for (const std::string &item : items)
        box->addItem(pm::toQString(item));
    // A value outside the list selects nothing: with 4 items, 3 selects the last one while 4 or -1
    // gives index -1. SaveControls relies on that -1 to recognise a value it must not overwrite.
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
    return box;
}

void CSAPrefsEnvironmentPage::OnInitDialog()
{
    m_colour = new QPushButton(this);
    m_colour->setObjectName(QStringLiteral("MissingFile"));
    m_colour->setToolTip(QStringLiteral("The colour of files that are missing"));
    // Needs m_colour to exist already, or the button would open without its swatch.
    SetMissingFileColour(colourOf(m_values.missingFile));
    connect(m_colour, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_missing, this, QStringLiteral("Colour"),
                                                     QColorDialog::DontUseNativeDialog);
        // A cancelled colour dialog returns an invalid colour, and the current one then stays.
        if (chosen.isValid())
            SetMissingFileColour(chosen);
    });
    m_paint = combo(QStringLiteral("GUIPaintTheme"), m_choices.paint, m_values.guiPaintTheme);
    m_docking =
        combo(QStringLiteral("DockingPaneTheme"), m_choices.docking, m_values.dockingPaneTheme);
    m_taskPanel =
        combo(QStringLiteral("TaskPanelTheme"), m_choices.taskPanel, m_values.taskPanelTheme);
    // This preference is unsigned, unlike the other three. A huge value turns negative in the cast
    // and so ends up with no selection in combo.
    m_animation = combo(QStringLiteral("TaskPanelAnimation"), m_choices.animation,
                        static_cast<int>(m_values.taskPanelAnimation));

    auto *files = new QGroupBox(QStringLiteral("File lists"), this);
    auto *filesForm = new QFormLayout(files);
    filesForm->addRow(QStringLiteral("&Missing files:"), m_colour);
    auto *looks = new QGroupBox(QStringLiteral("Themes"), this);
    auto *form = new QFormLayout(looks);
    form->addRow(QStringLiteral("Menus and &toolbars:"), m_paint);
    form->addRow(QStringLiteral("&Docking panes:"), m_docking);
    form->addRow(QStringLiteral("Task &panel:"), m_taskPanel);
    form->addRow(QStringLiteral("Task panel &animation:"), m_animation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(files);
    layout->addWidget(looks);
    layout->addStretch();
}

void CSAPrefsEnvironmentPage::SetMissingFileColour(const QColor &colour)
{
    m_missing = colour;
    // Until OnInitDialog has made the button there is nothing to paint, and only m_missing is set.
    if (m_colour == nullptr)
        return;
    QPixmap swatch(40, 14);
    swatch.fill(colour);
    m_colour->setIcon(swatch);
    // A button shrinks an icon to its icon size, so that size is set to the full 40 by 14 swatch.
    m_colour->setIconSize(swatch.size());
}

bool CSAPrefsEnvironmentPage::SaveControls()
{
    m_values.missingFile = bgrOf(m_missing);
    // A look the list does not hold keeps its value.
    if (m_paint->currentIndex() >= 0)
        m_values.guiPaintTheme = m_paint->currentIndex();
    if (m_docking->currentIndex() >= 0)
        m_values.dockingPaneTheme = m_docking->currentIndex();
    if (m_taskPanel->currentIndex() >= 0)
        m_values.taskPanelTheme = m_taskPanel->currentIndex();
    if (m_animation->currentIndex() >= 0)
        m_values.taskPanelAnimation = static_cast<std::uint32_t>(m_animation->currentIndex());
    return true;
}
