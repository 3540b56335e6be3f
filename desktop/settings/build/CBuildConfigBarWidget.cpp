/*
 * Lets the author switch between, add, remove and rename build configurations, while the page that
 * owns the bar holds the fields. Each change of configuration ends in setShown(), which moves
 * m_shown, has the page load and sends the signal. Add, Remove and Rename reach it through
 * fillAndSelect(), a pick in the list through onChosen(). m_bar judges a name or a removal and
 * carries it out; its problem text is asked for first, and an empty one means go ahead.
 */
#include "desktop/settings/build/CBuildConfigBarWidget.h"

#include "desktop/common/conditions/CBuildConfigNameDlg.h"
#include "desktop/common/conditions/CBuildConfigSelectorCombo.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/project/NamingDialogs.h"

#include "project/build/CBuildConfigManager.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QToolButton *imageButton(QWidget *parent, const char *icon, const QString &tip,
                         const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setToolTip(tip);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

} // namespace

CBuildConfigBarWidget::CBuildConfigBarWidget(BuildConfigBarOwner &owner,
                                             CBuildConfigManager &configs,
                                             CBuildConfigTransactionManager &transactions,
                                             QWidget *parent)
    : QWidget(parent), m_owner(owner), m_configs(configs), m_bar(configs, transactions),
      m_combo(new CBuildConfigSelectorCombo(this)),
      m_add(imageButton(this, "list-add", tr("Add a new build configuration"),
                        QStringLiteral("AddConfiguration"))),
      m_remove(imageButton(this, "list-remove", tr("Remove the current build configuration"),
                           QStringLiteral("RemoveConfiguration"))),
      m_rename(imageButton(this, "edit-rename", tr("Rename the current build configuration"),
                           QStringLiteral("RenameConfiguration")))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("&Build configuration:"), this);
    label->setBuddy(m_combo);
    layout->addWidget(label);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_add);
    layout->addWidget(m_remove);
    layout->addWidget(m_rename);
    // The list is filled when the page becomes active.
    m_combo->SetConfigManager(nullptr);
    // The combo asks here for the page's fields to be saved; the null check covers a request
    // without a configuration.
    connect(m_combo, &CBuildConfigSelectorCombo::storePage, this, [this](CBuildConfig *config) {
        if (config != nullptr)
            m_owner.StoreToConfig(*config);
    });
    connect(m_combo, &CBuildConfigSelectorCombo::loadPage, this,
            &CBuildConfigBarWidget::onChosen);
    connect(m_add, &QToolButton::clicked, this, &CBuildConfigBarWidget::OnAddConfig);
    connect(m_remove, &QToolButton::clicked, this, &CBuildConfigBarWidget::OnRemoveConfig);
    connect(m_rename, &QToolButton::clicked, this, &CBuildConfigBarWidget::OnRenameConfig);
}

void CBuildConfigBarWidget::setShown(CBuildConfig *config)
{
    // m_shown moves first, so ShownConfig() already gives the new configuration while the page
    // loads and the signal is handled.
    m_shown = config;
    m_owner.LoadFromConfig(config);
    emit shownConfigChanged(config);
}

void CBuildConfigBarWidget::fillAndSelect(CBuildConfig *config)
{
    // A choice the combo announces while it is refilled is ignored by onChosen() through this
    // flag, so the page is loaded by setShown() below and not from here as well.
    m_selecting = true;
    m_combo->SetConfigManager(&m_configs);
    m_combo->SelectConfig(config);
    m_selecting = false;
    // The combo has the last word: it may stand on another entry than `config`, or on none, which
    // gives null.
    setShown(m_combo->GetSelectedConfig());
}

void CBuildConfigBarWidget::ShowConfig(CBuildConfig *config)
{
    fillAndSelect(config);
}

void CBuildConfigBarWidget::onChosen(CBuildConfig *config)
{
    if (m_selecting)
        return;
    // Choosing the entry already on show reloads the fields from it without a check.
    if (config == m_shown) {
        setShown(config);
        return;
    }
    // The configuration on show is checked as leaving the page would; a
    // refusal keeps it on show, in the list too.
    if (m_shown != nullptr && !m_owner.CheckConfig(*m_shown)) {
        m_selecting = true;
        m_combo->SelectConfig(m_shown);
        m_selecting = false;
        return;
    }
    setShown(config);
}

void CBuildConfigBarWidget::OnAddConfig()
{
    // The new configuration is shown in place of this one: it is checked first.
    if (m_shown != nullptr && !m_owner.CheckConfig(*m_shown))
        return;
    CNewBuildConfigDlg dialog(m_configs, this);
    dialog.NameEdit()->setText(QStringLiteral("New Configuration"));
    dialog.NameEdit()->selectAll();
    // Without a configuration to copy from nothing is added, even after OK.
    if (dialog.exec() != QDialog::Accepted || dialog.m_pCopyFrom == nullptr)
        return;
    const std::string name = pm::toUtf8(dialog.m_strName);
    const std::string problem = m_bar.addProblem(name);
    if (!problem.empty()) {
        pm::showNotice(this, pm::toQString(problem));
        return;
    }
    // Saved before the copy, so that a copy of the configuration on show carries the page's
    // fields.
    if (m_shown != nullptr)
        m_owner.StoreToConfig(*m_shown);
    fillAndSelect(m_bar.add(name, *dialog.m_pCopyFrom));
}

void CBuildConfigBarWidget::OnRemoveConfig()
{
    const std::string problem = m_bar.removeProblem();
    if (!problem.empty()) {
        pm::showMessageBox(this, pm::toQString(problem),
                           tr("Can't Remove Build Configuration"),
                           pm::MessageIcon::Information);
        return;
    }
    if (m_shown == nullptr)
        return;
    // The removed configuration's unsaved fields go with it.
    CBuildConfig *next = m_bar.remove(m_shown);
    // Cleared before the list is refilled, so nothing reaches for the removed configuration
    // through m_shown.
    m_shown = nullptr;
    fillAndSelect(next);
}

void CBuildConfigBarWidget::OnRenameConfig()
{
    if (m_shown == nullptr)
        return;
    // fillAndSelect() at the end reloads the page from the configuration, which would lose edits
    // not stored here. The configuration stays on show, so its fields are stored unchecked, and
    // they stay stored even if the dialog is cancelled.
    m_owner.StoreToConfig(*m_shown);
    CBuildConfigNameDlg dialog(&m_configs, this);
    dialog.m_strName = pm::toQString(m_shown->m_Name);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = pm::toUtf8(dialog.m_strName);
    const std::string problem = m_bar.renameProblem(*m_shown, name);
    if (!problem.empty()) {
        pm::showNotice(this, pm::toQString(problem));
        return;
    }
    m_bar.rename(*m_shown, name);
    // Refilled because the list shows the names and is sorted by them.
    fillAndSelect(m_shown);
}
