/*
 * Edits the colours and font styles of the script editor on private copies of the two settings
 * arrays, so nothing reaches the caller until Apply writes both back. Each list shows one array in
 * its own order, and the current row serves directly as the array index. Picking a row in the
 * style list loads its bits into the three check boxes, and toggling a box writes them back to the
 * same entry. A flag shared by those two steps keeps the loading from being taken for an edit.
 */
#include "desktop/scripteditor/CodeEditorColoursPage.h"

#include "desktop/scripteditor/LuaLexer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using S = pm::CodeEditorSettings;

// The colour entries in the order of the settings' record.
constexpr const char *kColourNames[S::ColourCount] = {
    "Window background",
    "Left margin background",
    "Bookmark foreground",
    "Bookmark background",
    "Plain text foreground",
    "Plain text background",
    "Number foreground",
    "Number background",
    "Keyword foreground",
    "Keyword background",
    "Operator foreground",
    "Operator background",
    "Scope keyword foreground",
    "Scope keyword background",
    "Comment foreground",
    "Comment background",
    "String foreground",
    "String background",
    "Tag text foreground",
    "Tag text background",
    "Tag entity foreground",
    "Tag entity background",
    "Tag element name foreground",
    "Tag element name background",
    "Tag attribute name foreground",
    "Tag attribute name background",
    "Line number foreground",
    "Line number background",
    "Line number separator",
    "Left margin separator",
    "Highlighted line",
};

// The font-style entries in the order of the settings' record.
constexpr const char *kStyleNames[S::FontStyleCount] = {
    "Plain text", "Number",   "Keyword",          "Operator",
    "Scope keyword", "Comment", "String",         "Tag text",
    "Tag entity", "Tag element name", "Tag attribute name", "Line number",
};

// One bit each in a font style byte. LuaLexer::ApplySettings tests the same values 1, 2 and 4 as
// plain numbers, so the two places must change together.
constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kItalic = 2;
constexpr std::uint8_t kUnderline = 4;

// A Windows colour value (0x00BBGGRR) from a colour.
std::uint32_t colourValue(const QColor &colour)
{
    // Red goes in the lowest byte and the top byte stays 0: red 0x12, green 0x34, blue 0x56 give
    // 0x00563412. LuaLexer::ColourOf is the inverse.
    return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8
           | static_cast<std::uint32_t>(colour.blue()) << 16;
}

// A 16 by 16 icon filled with one colour. It is a snapshot of the value, so it has to be built
// anew when the colour changes.
QIcon swatch(std::uint32_t value)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(LuaLexer::ColourOf(value));
    return QIcon(pixmap);
}

} // namespace

CodeEditorColoursPage::CodeEditorColoursPage(const pm::CodeEditorSettings &settings,
                                             QWidget *parent)
    : QWidget(parent), m_colours(settings.colours), m_styles(settings.fontStyles),
      m_colourList(new QListWidget(this)),
      m_colourButton(new QPushButton(QStringLiteral("C&hoose Color..."), this)),
      m_styleList(new QListWidget(this)), m_bold(new QCheckBox(QStringLiteral("&Bold"), this)),
      m_italic(new QCheckBox(QStringLiteral("&Italic"), this)),
      m_underline(new QCheckBox(QStringLiteral("&Underline"), this))
{
    m_colourList->setObjectName(QStringLiteral("Colours"));
    m_colourButton->setObjectName(QStringLiteral("ChooseColour"));
    m_styleList->setObjectName(QStringLiteral("FontStyles"));
    // Rows are added in array order because the handlers index m_colours and m_styles by row
    // number; sorting or filtering a list would make them edit the wrong entry.
    for (int i = 0; i < S::ColourCount; ++i) {
        auto *item = new QListWidgetItem(swatch(m_colours[static_cast<std::size_t>(i)]),
                                         QString::fromLatin1(kColourNames[i]), m_colourList);
        item->setData(Qt::UserRole, i);
    }
    for (int i = 0; i < S::FontStyleCount; ++i) {
        auto *item = new QListWidgetItem(QString::fromLatin1(kStyleNames[i]), m_styleList);
        item->setData(Qt::UserRole, i);
    }

    auto *colours = new QGroupBox(QStringLiteral("Colors"), this);
    auto *colourLayout = new QVBoxLayout(colours);
    colourLayout->addWidget(m_colourList, 1);
    colourLayout->addWidget(m_colourButton, 0, Qt::AlignLeft);
    auto *styles = new QGroupBox(QStringLiteral("Font styles"), this);
    auto *styleLayout = new QVBoxLayout(styles);
    styleLayout->addWidget(m_styleList, 1);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_bold);
    checks->addWidget(m_italic);
    checks->addWidget(m_underline);
    checks->addStretch(1);
    styleLayout->addLayout(checks);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(colours, 1);
    layout->addWidget(styles, 1);

    connect(m_colourList, &QListWidget::currentRowChanged, this, [this] { showColour(); });
    connect(m_colourList, &QListWidget::itemDoubleClicked, this, [this] { chooseColour(); });
    connect(m_colourButton, &QPushButton::clicked, this, [this] { chooseColour(); });
    connect(m_styleList, &QListWidget::currentRowChanged, this, [this] { showStyle(); });
    for (QCheckBox *check : {m_bold, m_italic, m_underline})
        connect(check, &QCheckBox::toggled, this, [this] { storeStyle(); });
    // Selecting the first rows comes after the connections on purpose: the row change from none to
    // 0 runs showColour and showStyle, which give the button and the check boxes their first
    // state.
    m_colourList->setCurrentRow(0);
    m_styleList->setCurrentRow(0);
}

void CodeEditorColoursPage::Apply(pm::CodeEditorSettings &settings) const
{
    // Only these two fields are replaced, so values the caller has already put into the other
    // settings survive.
    settings.colours = m_colours;
    settings.fontStyles = m_styles;
}

void CodeEditorColoursPage::showColour()
{
    m_colourButton->setEnabled(m_colourList->currentRow() >= 0);
}

void CodeEditorColoursPage::chooseColour()
{
    const int row = m_colourList->currentRow();
    if (row < 0)
        return;
    // A reference into the array, so the assignment after the dialog changes the page's copy in
    // place; cancelling returns before it and leaves the colour as it was.
    std::uint32_t &value = m_colours[static_cast<std::size_t>(row)];
    QColorDialog dialog(LuaLexer::ColourOf(value), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(m_colourList->item(row)->text());
    if (dialog.exec() != QDialog::Accepted)
        return;
    value = colourValue(dialog.selectedColor());
    m_colourList->item(row)->setIcon(swatch(value));
}

// Loads the selected entry's bits into the check boxes, or clears and disables them when no row is
// selected.
void CodeEditorColoursPage::showStyle()
{
    const int row = m_styleList->currentRow();
    const std::uint8_t bits = row >= 0 ? m_styles[static_cast<std::size_t>(row)] : 0;
    // setChecked emits toggled at once, which runs storeStyle. Without the flag, moving from a
    // plain entry to one with bits 5 would store bold alone after the first call, before the
    // underline box had been set.
    m_showing = true;
    m_bold->setChecked(bits & kBold);
    m_italic->setChecked(bits & kItalic);
    m_underline->setChecked(bits & kUnderline);
    m_showing = false;
    for (QCheckBox *check : {m_bold, m_italic, m_underline})
        check->setEnabled(row >= 0);
}

void CodeEditorColoursPage::storeStyle()
{
    const int row = m_styleList->currentRow();
    // The row check keeps a toggle without a selected entry from indexing the array with -1.
    if (m_showing || row < 0)
        return;
    // Only the three known bits are rebuilt from the boxes: a stored 0x09 with just Italic checked
    // is first cut to 0x08 and then becomes 0x0A.
    std::uint8_t &bits = m_styles[static_cast<std::size_t>(row)];
    // Bits the page does not show stay as the file had them.
    bits = static_cast<std::uint8_t>(bits & ~(kBold | kItalic | kUnderline));
    if (m_bold->isChecked())
        bits |= kBold;
    if (m_italic->isChecked())
        bits |= kItalic;
    if (m_underline->isChecked())
        bits |= kUnderline;
}
