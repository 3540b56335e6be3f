/*
 * Lets the user choose the looks of the designer from four lists and puts each choice into effect
 * at once. The constructor fills the lists from the look tables and selects the stored
 * preferences. A choice then passes through OnThemeChanged, which updates the members, writes one
 * preference, saves and calls the apply callback.
 */
#include "desktop/designer/customize/CCustomizeThemePage.h"

#include "desktop/designer/themes/GuiThemes.h"
#include "platform/UserInteraction.h"
#include "project/preferences/CPreferences.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The position in this array is the list's number throughout: captions, items, members and the
// cases in OnThemeChanged follow the same order and must change together.
constexpr int kListIds[4] = {1046, 1047, 1049, 1050};

// Works for a range whose elements have a Latin-1 `name`. The order is kept, and since a
// preference stores the index, reordering a look table changes what stored values mean.
template <class Looks>
QStringList namesOf(const Looks &looks)
{
    QStringList names;
    for (const auto &look : looks)
        names.append(QString::fromLatin1(look.name));
    return names;
}

// The list's index for a stored value; a value the list does not hold shows
// no selection.
int shownIndex(std::int64_t value, int count)
{
    // With five entries, 4 selects the last one, while 5 and -1 both give -1.
    return value >= 0 && value < count ? static_cast<int>(value) : -1;
}

} // namespace

CCustomizeThemePage::CCustomizeThemePage(CPreferences &preferences, std::function<void()> apply,
                                         QWidget *parent)
    : QWidget(parent), m_preferences(preferences), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("1350"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const QString captions[4] = {QStringLiteral("&Menus and toolbars:"),
                                 QStringLiteral("&Docking panes:"),
                                 QStringLiteral("&Task panel:"),
                                 QStringLiteral("Task panel &animation:")};
    QStringList animations;
    for (const char *name : pm::taskPanelAnimations())
        animations.append(QString::fromLatin1(name));
    const QStringList items[4] = {namesOf(pm::paintLooks()), namesOf(pm::dockLooks()),
                                  namesOf(pm::taskPanelLooks()), animations};
    for (int i = 0; i < 4; ++i) {
        m_lists[i] = new QComboBox(this);
        m_lists[i]->setObjectName(QString::number(kListIds[i]));
        m_lists[i]->addItems(items[i]);
        auto *label = new QLabel(captions[i], this);
        label->setBuddy(m_lists[i]);
        form->addRow(label, m_lists[i]);
    }
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("A look chosen here shows at once and is kept "
                                                "for the next start."),
                                 this));
    layout->addStretch(1);

    // Each member takes its preference, and the lists show the members.
    m_nGUIPaintTheme = preferences.m_GUIPaintTheme;
    m_nDockingPaneTheme = preferences.m_DockingPaneTheme;
    m_nTaskPanelTheme = preferences.m_TaskPanelTheme;
    // The preference is unsigned and the member is an int, so larger values are capped at the
    // greatest int. 0xffffffff becomes 0x7fffffff, which the list does not hold, and so shows no
    // selection instead of wrapping to a negative number.
    m_nTaskPanelAnimation = static_cast<int>(
        std::min<std::uint32_t>(preferences.m_TaskPanelAnimation, 0x7fffffff));
    const int members[4] = {m_nGUIPaintTheme, m_nDockingPaneTheme, m_nTaskPanelTheme,
                            m_nTaskPanelAnimation};
    for (int i = 0; i < 4; ++i) {
        m_lists[i]->setCurrentIndex(shownIndex(members[i], m_lists[i]->count()));
        // `activated` comes only from the user's choice, so the setCurrentIndex above does not
        // save or apply anything.
        connect(m_lists[i], &QComboBox::activated, this, [this, i] { OnThemeChanged(i); });
    }
}

QComboBox *CCustomizeThemePage::List(int id) const
{
    for (int i = 0; i < 4; ++i) {
        if (kListIds[i] == id)
            return m_lists[i];
    }
    return nullptr;
}

void CCustomizeThemePage::OnThemeChanged(int list)
{
    m_nGUIPaintTheme = m_lists[0]->currentIndex();
    m_nDockingPaneTheme = m_lists[1]->currentIndex();
    m_nTaskPanelTheme = m_lists[2]->currentIndex();
    m_nTaskPanelAnimation = m_lists[3]->currentIndex();
    // Only the list that was used is written back. A preference its list cannot show has index -1,
    // and writing all four would replace that stored value although the user never touched it.
    switch (list) {
    case 0:
        m_preferences.m_GUIPaintTheme = m_nGUIPaintTheme;
        break;
    case 1:
        m_preferences.m_DockingPaneTheme = m_nDockingPaneTheme;
        break;
    case 2:
        m_preferences.m_TaskPanelTheme = m_nTaskPanelTheme;
        break;
    default:
        m_preferences.m_TaskPanelAnimation = static_cast<std::uint32_t>(m_nTaskPanelAnimation);
        break;
    }
    // A failed save is reported, but the new value stays in the preferences and is still applied
    // below.
    if (!m_preferences.Save())
        pm::userInteraction().showMessage(m_preferences.GetLastSaveStatus().message(), "Error",
                                          pm::MessageIcon::Error);
    if (m_apply)
        m_apply();
}
