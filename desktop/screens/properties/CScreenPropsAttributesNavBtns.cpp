/*
 * Lets the author edit a screen's ID, window title, banner and navigation buttons, copying values
 * between the widgets and the screen. The constructor builds the widgets, OnInitDialog fills them,
 * OnSetActive reloads them on later visits, and OnKillActive checks the ID before SaveToScreen
 * writes everything back. Texts take a separate path: loadTexts and saveTexts exchange them with
 * the screen's language manager for one language at a time, also when the selector changes
 * language. Widgets left out of the progress form stay null, and the loops over texts and buttons
 * rely on that.
 */
#include "desktop/screens/properties/CScreenPropsAttributesNavBtns.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/core/ScreenPageRules.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace pm;

namespace {

// The message each text is stored under, in the order of the Text enum.
constexpr const char *kMessageIds[] = {
    "IDS_WINDOW_TITLE",       "IDS_CTRL_BUTTON_NEXT", "IDS_CTRL_BUTTON_BACK",
    "IDS_CTRL_BUTTON_CANCEL", "IDS_CTRL_BUTTON_HELP", "IDS_HEADER_TEXT",
    "IDS_SUBHEADER_TEXT",
};

// The navigation buttons' captions and control ids, Next to Help.
constexpr const char *kButtonCaptions[] = {"&Next:", "&Back:", "&Cancel:", "&Help:"};
// The captions, ids and texts of the buttons are parallel tables and must keep the same order:
// index 2 is the Cancel caption, id 102 and the Cancel text. The same index also selects the
// entries of m_enabled and m_visible.
constexpr int kButtonIds[] = {100, 101, 102, 103};
constexpr CScreenPropsAttributesNavBtns::Text kButtonTexts[] = {
    CScreenPropsAttributesNavBtns::Next, CScreenPropsAttributesNavBtns::Back,
    CScreenPropsAttributesNavBtns::Cancel, CScreenPropsAttributesNavBtns::Help};

QLineEdit *newEdit(QWidget *parent, const char *name)
{
    auto *edit = new CPMREdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

CScreenPropsAttributesNavBtns::CScreenPropsAttributesNavBtns(LanguageChoice languages,
                                                             CPMRScreenBase &screen,
                                                             std::vector<std::string> screenNames,
                                                             QWidget *parent)
    : CScreenPropsAttributesNavBtns(languages, screen, std::move(screenNames), false, parent)
{
}

CScreenPropsAttributesNavBtns::CScreenPropsAttributesNavBtns(LanguageChoice languages,
                                                             CPMRScreenBase &screen,
                                                             std::vector<std::string> screenNames,
                                                             bool progress, QWidget *parent)
    : CBWPropertyPage(parent),
      m_languages(languages),
      m_screen(screen),
      m_screenNames(std::move(screenNames)),
      m_bProgress(progress)
{
    // The widgets depend on m_bProgress, so build runs only after the members are set.
    build();
}

void CScreenPropsAttributesNavBtns::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 1);

    auto *screenGroup = new QGroupBox(QStringLiteral("Screen"), this);
    auto *screenGrid = new QGridLayout(screenGroup);
    m_id = newEdit(screenGroup, "ScreenId");
    m_id->setMaxLength(static_cast<int>(kScreenIdLimit));
    m_texts[WindowTitle] = newEdit(screenGroup, "WindowTitle");
    auto *idLabel = new QLabel(QStringLiteral("Screen &ID:"), screenGroup);
    idLabel->setBuddy(m_id);
    auto *titleLabel = new QLabel(QStringLiteral("&Window title:"), screenGroup);
    titleLabel->setBuddy(m_texts[WindowTitle]);
    screenGrid->addWidget(idLabel, 0, 0);
    screenGrid->addWidget(m_id, 0, 1);
    screenGrid->addWidget(titleLabel, 1, 0);
    screenGrid->addWidget(m_texts[WindowTitle], 1, 1);
    left->addWidget(screenGroup);

    auto *bannerGroup = new QGroupBox(QStringLiteral("Banner"), this);
    auto *bannerGrid = new QGridLayout(bannerGroup);
    auto *radios = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("&Top"), QStringLiteral("&Side"),
                                QStringLiteral("N&one")};
    // The loop index is the banner choice used throughout the page: 0 top, 1 side, 2 none. The
    // clicked signal comes from the user and not from setChecked, which is why loadFromScreen
    // calls updateBannerControls itself.
    for (int i = 0; i < 3; ++i) {
        m_banner[static_cast<std::size_t>(i)] = new QRadioButton(captions[i], bannerGroup);
        radios->addWidget(m_banner[static_cast<std::size_t>(i)]);
        connect(m_banner[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this] { updateBannerControls(); });
    }
    radios->addStretch(1);
    bannerGrid->addLayout(radios, 0, 0, 1, 2);
    m_texts[Header] = newEdit(bannerGroup, "HeaderText");
    m_texts[Subheader] = newEdit(bannerGroup, "SubheaderText");
    m_headerLabel = new QLabel(QStringLiteral("&Header:"), bannerGroup);
    m_headerLabel->setBuddy(m_texts[Header]);
    m_subheaderLabel = new QLabel(QStringLiteral("S&ubheader:"), bannerGroup);
    m_subheaderLabel->setBuddy(m_texts[Subheader]);
    bannerGrid->addWidget(m_headerLabel, 1, 0);
    bannerGrid->addWidget(m_texts[Header], 1, 1);
    bannerGrid->addWidget(m_subheaderLabel, 2, 0);
    bannerGrid->addWidget(m_texts[Subheader], 2, 1);
    left->addWidget(bannerGroup);
    left->addStretch(1);

    auto *buttonsGroup = new QGroupBox(QStringLiteral("Buttons"), this);
    auto *buttonsGrid = new QGridLayout(buttonsGroup);
    int row = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        // The progress form builds only the button with id 102. The other slots in m_texts,
        // m_enabled and m_visible stay null, so code that walks these arrays has to test them.
        if (m_bProgress && kButtonIds[i] != 102)
            continue;
        const Text text = kButtonTexts[i];
        m_texts[text] = newEdit(buttonsGroup, kMessageIds[text]);
        auto *label = new QLabel(QString::fromLatin1(kButtonCaptions[i]), buttonsGroup);
        label->setBuddy(m_texts[text]);
        m_enabled[static_cast<std::size_t>(i)] =
            new QCheckBox(QStringLiteral("Enabled"), buttonsGroup);
        m_visible[static_cast<std::size_t>(i)] =
            new QCheckBox(QStringLiteral("Visible"), buttonsGroup);
        buttonsGrid->addWidget(label, row, 0);
        buttonsGrid->addWidget(m_texts[text], row, 1, 1, 2);
        buttonsGrid->addWidget(m_enabled[static_cast<std::size_t>(i)], row + 1, 1);
        buttonsGrid->addWidget(m_visible[static_cast<std::size_t>(i)], row + 1, 2);
        // A button takes two grid rows, its text above its check boxes. The counter moves only for
        // buttons that are built: all four end at row 8, Cancel alone at row 2, and the stretch
        // goes into that next free row.
        row += 2;
    }
    buttonsGrid->setRowStretch(row, 1);
    columns->addWidget(buttonsGroup, 1);

    // The selector works through two callbacks, one storing the shown texts under a language and
    // one showing the texts of a language.
    m_language = pm::addLanguageRow(
        this, layout, [this](CPMRLanguageMap *language) { saveTexts(language); },
        [this](CPMRLanguageMap *language) { loadTexts(language); });
}

QRadioButton *CScreenPropsAttributesNavBtns::BannerRadio(int choice) const
{
    return choice >= 0 && choice < 3 ? m_banner[static_cast<std::size_t>(choice)] : nullptr;
}

void CScreenPropsAttributesNavBtns::OnInitDialog()
{
    // The selector needs its languages before the load, because loadFromScreen asks it which
    // language is selected.
    m_language->Attach(&m_languages.languages, &m_languages.current);
    loadFromScreen();
}

void CScreenPropsAttributesNavBtns::OnSetActive()
{
    m_language->ShowCurrentLanguage();
    // The first activation skips the load that OnInitDialog has done. Later ones read the screen
    // again, since another page or the preview may have changed it in the meantime. Setting the
    // flag afterwards also ends the time in which loadFromScreen records the initial ID.
    if (m_bLoadedOnce)
        loadFromScreen();
    m_bLoadedOnce = true;
}

bool CScreenPropsAttributesNavBtns::OnKillActive()
{
    const std::string id = toUtf8(m_id->text());
    // The ID the page opened with is passed along because m_screenNames contains the screen's own
    // ID as well as those of the others.
    const ScreenIdCheck check = checkScreenId(id, m_strInitialId, m_screenNames);
    // A refusal returns before SaveToScreen, so none of the page's fields reach the screen, not
    // just the ID.
    if (check != ScreenIdCheck::Accepted)
        return Refuse(m_id, toQString(screenIdMessage(check)),
                      toQString(screenIdCaption(check)));
    SaveToScreen();
    return true;
}

int CScreenPropsAttributesNavBtns::bannerChoice() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_banner[static_cast<std::size_t>(i)]->isChecked())
            return i;
    }
    // No radio is checked, which callers see as a choice that matches no banner.
    return -1;
}

void CScreenPropsAttributesNavBtns::loadFromScreen()
{
    // The initial ID is recorded only until the first activation. A later reload would pick up an
    // ID already edited here, which m_screenNames, filled at construction, does not know.
    if (!m_bLoadedOnce)
        m_strInitialId = m_screen.m_Name;
    m_id->setText(toQString(m_screen.m_Name));
    // If the style maps to a choice outside 0 to 2, BannerRadio returns null and the radios stay
    // as they are.
    if (QRadioButton *radio = BannerRadio(bannerChoiceOfStyle(m_screen.GetBannerStyle())))
        radio->setChecked(true);
    for (int i = 0; i < kButtonCount; ++i) {
        QCheckBox *enabled = m_enabled[static_cast<std::size_t>(i)];
        QCheckBox *visible = m_visible[static_cast<std::size_t>(i)];
        if (enabled == nullptr)
            continue;
        const CPMRCtrlBase *control = m_screen.FindControlById(kButtonIds[i]);
        // A button the screen lacks has nothing to show or change.
        enabled->setEnabled(control != nullptr);
        visible->setEnabled(control != nullptr);
        if (control == nullptr)
            continue;
        enabled->setChecked(control->m_Enabled != 0);
        visible->setChecked(control->m_Visible != 0);
    }
    // The texts come from the language the selector shows, which need not be the one the language
    // manager was last set to.
    loadTexts(m_language->GetSelectedLanguage());
    updateBannerControls();
}

void CScreenPropsAttributesNavBtns::SaveToScreen()
{
    // A negative style means the choice has nothing to store, and a style the screen already has
    // is not set again.
    if (const int style = bannerStyleOfChoice(bannerChoice()); style >= 0
        && style != m_screen.GetBannerStyle())
        m_screen.SetBannerStyle(style);
    m_screen.m_Name = toUtf8(m_id->text());
    for (int i = 0; i < kButtonCount; ++i) {
        QCheckBox *enabled = m_enabled[static_cast<std::size_t>(i)];
        CPMRCtrlBase *control = m_screen.FindControlById(kButtonIds[i]);
        // A button is skipped when the page has no boxes for it or the screen has no such control,
        // so its stored states remain unchanged.
        if (enabled == nullptr || control == nullptr)
            continue;
        control->m_Enabled = enabled->isChecked() ? 1 : 0;
        control->m_Visible = m_visible[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
    }
    saveTexts(m_language->GetSelectedLanguage());
}

void CScreenPropsAttributesNavBtns::saveTexts(const CPMRLanguageMap *language)
{
    if (language == nullptr)
        return;
    // SetMessage takes no language, so the manager has to be switched first. It stays on this
    // language afterwards.
    m_screen.m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    for (int text = 0; text < TextCount; ++text) {
        // Texts without a field are left alone: on the progress form the messages for Next, Back
        // and Help keep their stored values.
        if (QLineEdit *edit = m_texts[static_cast<std::size_t>(text)])
            m_screen.m_LanguageManager.SetMessage(kMessageIds[text], toUtf8(edit->text()));
    }
}

void CScreenPropsAttributesNavBtns::loadTexts(const CPMRLanguageMap *language)
{
    if (language == nullptr)
        return;
    m_screen.m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    for (int text = 0; text < TextCount; ++text) {
        if (QLineEdit *edit = m_texts[static_cast<std::size_t>(text)])
            edit->setText(toQString(m_screen.m_LanguageManager.GetMessage(kMessageIds[text])));
    }
}

void CScreenPropsAttributesNavBtns::updateBannerControls()
{
    // Only choice 0, the top banner, uses the header and subheader. With another choice the fields
    // are merely disabled: they keep their text, and saveTexts still stores it.
    const bool top = bannerChoice() == 0;
    const std::initializer_list<QWidget *> banner{m_headerLabel, m_texts[Header],
                                                  m_subheaderLabel, m_texts[Subheader]};
    for (QWidget *widget : banner)
        widget->setEnabled(top);
}
