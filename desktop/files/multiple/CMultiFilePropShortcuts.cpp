/*
 * Builds the shortcut boxes and properties, and derives from the boxes' states which other
 * controls are enabled. UpdateControlStates is the one place for that: LoadControls calls it once,
 * and each click on a location box calls it again. It stores the boxes into their holders and then
 * decides from the holders alone. Description, comment and hot key are given no holder here and
 * only display a text.
 */
#include "desktop/files/multiple/CMultiFilePropShortcuts.h"

#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"
#include "desktop/files/multiple/CMultiPropTriStateBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kOriginal = QStringLiteral("Use original values");

} // namespace

CMultiFilePropShortcuts::CMultiFilePropShortcuts(const MultiPropContext &context,
                                                 QWidget *parent)
    : CMultiPropPage(context, parent)
{
    setObjectName(QStringLiteral("MultiFileShortcuts"));
    auto *locations = new QGroupBox(QStringLiteral("Shortcut locations"), this);
    auto *locationGrid = new QGridLayout(locations);
    const QString texts[] = {QStringLiteral("Desktop"), QStringLiteral("Startup"),
                             QStringLiteral("Quick Launch"), QStringLiteral("Start Menu"),
                             QStringLiteral("Start Menu > Programs"),
                             QStringLiteral("Start Menu > AppFolder"), QStringLiteral("Custom")};
    const QString names[] = {QStringLiteral("SCDesk"),      QStringLiteral("SCStartup"),
                             QStringLiteral("SCQLaunch"),   QStringLiteral("SCStartRoot"),
                             QStringLiteral("SCStartProgs"), QStringLiteral("SCAppFld"),
                             QStringLiteral("SCCust")};
    // Texts, names and holders are matched by position, and the loop is bounded by the holders
    // alone. ShortcutLocations therefore has to keep the order of the two arrays and return no
    // more than their seven entries.
    const std::vector<CMultiPropCheckbox *> holders = m_holders.ShortcutLocations();
    for (std::size_t i = 0; i < holders.size(); ++i) {
        CMultiPropTriStateBox *box = AddCheckBox(texts[i], holders[i], names[i]);
        box->setParent(locations);
        m_locations.push_back(box);
        // Four boxes to a column: index 3 goes to row 3, column 0, and index 6 to row 2, column 1.
        // Row 4 is left for the custom location.
        locationGrid->addWidget(box, static_cast<int>(i % 4), static_cast<int>(i / 4));
        connect(box, &QCheckBox::clicked, this, [this] { UpdateControlStates(); });
    }
    auto *customGrid = new QGridLayout;
    AddTextField(customGrid, 0, QStringLiteral("Custom location:"), &m_holders.m_CustSCPath,
                 QStringLiteral("CustomPath"));
    customGrid->setColumnStretch(1, 1);
    locationGrid->addLayout(customGrid, 4, 0, 1, 2);

    m_properties = new QGroupBox(QStringLiteral("Shortcut properties"), this);
    auto *grid = new QGridLayout(m_properties);
    m_description = new QLineEdit(m_properties);
    m_description->setObjectName(QStringLiteral("SCDesc"));
    m_description->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("Description:"), m_properties), 0, 0);
    grid->addWidget(m_description, 0, 1);
    m_comment = new QLineEdit(m_properties);
    m_comment->setObjectName(QStringLiteral("SCComment"));
    m_comment->setReadOnly(true);
    auto *commentLabel = new QLabel(QStringLiteral("Comment:"), m_properties);
    commentLabel->setObjectName(QStringLiteral("SCCommentLabel"));
    grid->addWidget(commentLabel, 1, 0);
    grid->addWidget(m_comment, 1, 1);
    for (TextField *field :
         {&AddTextField(grid, 2, QStringLiteral("Start in:"), &m_holders.m_SCWork,
                        QStringLiteral("StartIn")),
          &AddTextField(grid, 3, QStringLiteral("Arguments:"), &m_holders.m_SCArgs,
                        QStringLiteral("Arguments"))}) {
        // These have to be children of m_properties, because UpdateControlStates looks there for
        // the controls it switches.
        field->label->setParent(m_properties);
        field->edit->setParent(m_properties);
        field->button->setParent(m_properties);
    }
    m_runModeLabel = new QLabel(QStringLiteral("Run:"), m_properties);
    m_runMode = AddCombo({QStringLiteral("Normal window"), QStringLiteral("Minimized"),
                          QStringLiteral("Maximized")},
                         &m_holders.m_IcoShowMd, QStringLiteral("RunMode"));
    m_runMode->setParent(m_properties);
    grid->addWidget(m_runModeLabel, 4, 0);
    grid->addWidget(m_runMode, 4, 1, 1, 2);
    m_hotKey = new QLineEdit(m_properties);
    m_hotKey->setObjectName(QStringLiteral("HotKey"));
    // Stays off: UpdateControlStates passes over names that start with HotKey.
    m_hotKey->setEnabled(false);
    auto *hotKeyLabel = new QLabel(QStringLiteral("Hot key:"), m_properties);
    hotKeyLabel->setObjectName(QStringLiteral("HotKeyLabel"));
    grid->addWidget(hotKeyLabel, 5, 0);
    grid->addWidget(m_hotKey, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(locations);
    layout->addWidget(m_properties);
    layout->addStretch();
}

void CMultiFilePropShortcuts::LoadControls()
{
    m_description->setText(kOriginal);
    m_comment->setText(kOriginal);
    m_hotKey->setText(kOriginal);
    UpdateControlStates();
}

void CMultiFilePropShortcuts::UpdateControlStates()
{
    // The holders are read below, so a click has to be stored in them first.
    for (CMultiPropTriStateBox *box : m_locations)
        box->Store();
    // Any state but Off counts, so an undetermined box still lets the custom path be edited.
    const bool custom = m_holders.m_SCCust.m_nState != CMultiPropCheckbox::Off;
    // Used without a null test; it relies on the constructor having added a field for
    // m_CustSCPath.
    const TextField *customPath = FindField(&m_holders.m_CustSCPath);
    customPath->edit->setEnabled(custom);
    // The first flag opens the properties, the second changes the description text. A location
    // that went from Off or undetermined to On sets both; one that was On from the start sets only
    // the first.
    bool any = false;
    bool generated = false;
    for (const CMultiPropCheckbox *holder : m_holders.ShortcutLocations()) {
        if (holder->m_nState != CMultiPropCheckbox::Off)
            any = true;
        // A shortcut some files did not have gets its description made.
        if (holder->m_nState == CMultiPropCheckbox::On
            && holder->m_nInitial != CMultiPropCheckbox::On)
            generated = true;
    }
    customPath->button->setEnabled(any && custom);
    for (QWidget *child : m_properties->findChildren<QWidget *>()) {
        // The comment and the hot key keep their state.
        const QString name = child->objectName();
        // Each prefix covers an edit and its label: SCComment also matches SCCommentLabel, and
        // HotKey matches HotKeyLabel. A new control given such a name would be passed over too.
        if (!name.startsWith(QStringLiteral("SCComment"))
            && !name.startsWith(QStringLiteral("HotKey")))
            child->setEnabled(any);
    }
    // The group box is not among its own children, and a disabled one would disable the comment
    // with everything else.
    m_properties->setEnabled(true);
    m_description->setText(generated ? QStringLiteral(
                                           "Use original values or generate new descriptions "
                                           "as needed")
                                     : kOriginal);
}
