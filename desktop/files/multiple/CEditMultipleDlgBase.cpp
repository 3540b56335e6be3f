#include "desktop/files/multiple/CEditMultipleDlgBase.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CEditMultipleDlgBase::CEditMultipleDlgBase(QWidget *parent, const QString &caption,
                                           const QStringList &modes, bool caseBox,
                                           std::string helpKey)
    : QDialog(parent), m_mode(new QComboBox(this)), m_firstLabel(new QLabel(this)),
      m_first(new CPMREdit(this)), m_secondLabel(new QLabel(this)),
      m_second(new CPMREdit(this)),
      m_originals(new QRadioButton(QStringLiteral("Show &original values"), this)),
      m_preview(new QRadioButton(QStringLiteral("&Preview changes"), this)),
      m_previewEdit(new QPlainTextEdit(this)), m_helpKey(std::move(helpKey))
{
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    m_mode->setObjectName(QStringLiteral("Mode"));
    m_first->setObjectName(QStringLiteral("FirstField"));
    m_second->setObjectName(QStringLiteral("SecondField"));
    m_previewEdit->setObjectName(QStringLiteral("Preview"));
    m_previewEdit->setReadOnly(true);
    m_previewEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mode->addItems(modes);
    m_firstLabel->setBuddy(m_first);
    m_secondLabel->setBuddy(m_second);
    auto *radios = new QButtonGroup(this);
    radios->addButton(m_originals, 0);
    radios->addButton(m_preview, 1);

    auto *modeLabel = new QLabel(QStringLiteral("&How to change the values:"), this);
    modeLabel->setBuddy(m_mode);
    auto *grid = new QGridLayout;
    grid->addWidget(modeLabel, 0, 0);
    grid->addWidget(m_mode, 0, 1);
    if (caseBox) {
        m_case = new QCheckBox(QStringLiteral("Match c&ase"), this);
        m_case->setObjectName(QStringLiteral("CaseSensitive"));
        grid->addWidget(m_case, 1, 1);
        connect(m_case, &QCheckBox::clicked, this, [this] {
            if (IsPreviewShown())
                RefreshPreview();
        });
    }
    grid->addWidget(m_firstLabel, 2, 0);
    grid->addWidget(m_first, 2, 1);
    grid->addWidget(m_secondLabel, 3, 0);
    grid->addWidget(m_second, 3, 1);
    grid->setColumnStretch(1, 1);
    auto *radioRow = new QHBoxLayout;
    radioRow->addWidget(m_originals);
    radioRow->addWidget(m_preview);
    radioRow->addStretch();
    auto *buttons = pm::newDialogButtons(*this, m_helpKey);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(radioRow);
    layout->addWidget(m_previewEdit, 1);
    layout->addWidget(buttons);
    resize(380, 360);

    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { onModeChanged(); });
    connect(radios, &QButtonGroup::idClicked, this, [this](int id) {
        m_nShowPreview = id;
        RefreshPreview();
    });
    for (CPMREdit *field : {m_first, m_second}) {
        connect(field, &QLineEdit::textChanged, this, [this, field] {
            if (!m_bUpdating && IsPreviewShown())
                OnFieldChanged(field);
        });
    }
}

void CEditMultipleDlgBase::showEvent(QShowEvent *event)
{
    if (!m_opened) {
        m_opened = true;
        m_bUpdating = true;
        WriteControls();
        m_nShownMode = m_mode->currentIndex();
        InitModeTexts();
        (m_nShowPreview ? m_preview : m_originals)->setChecked(true);
        UpdateControlsForMode();
        m_bUpdating = false;
        RefreshPreview();
    }
    QDialog::showEvent(event);
}

void CEditMultipleDlgBase::onModeChanged()
{
    if (m_bUpdating)
        return;
    if (m_nShownMode >= 1 && m_nShownMode <= 4)
        m_ModeTexts[static_cast<std::size_t>(m_nShownMode)] = m_first->text();
    m_nShownMode = m_mode->currentIndex();
    m_bUpdating = true;
    ReadControls();
    UpdateControlsForMode();
    if (m_nShownMode >= 1 && m_nShownMode <= 4)
        SetFirstText(m_ModeTexts[static_cast<std::size_t>(m_nShownMode)]);
    ReadControls();
    m_bUpdating = false;
    RefreshPreview();
}

void CEditMultipleDlgBase::OnFieldChanged(QLineEdit *)
{
    RefreshPreview();
}

void CEditMultipleDlgBase::ShowText(const std::string &text)
{
    m_strPreviewText = text;
    QString shown = pm::toQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_previewEdit->setPlainText(shown);
}

void CEditMultipleDlgBase::ShowFields(const QString &firstLabel, bool first,
                                      const QString &secondLabel, bool second)
{
    m_firstLabel->setText(firstLabel);
    m_secondLabel->setText(secondLabel);
    m_firstLabel->setVisible(first);
    m_first->setVisible(first);
    m_secondLabel->setVisible(second);
    m_second->setVisible(second);
}

void CEditMultipleDlgBase::SetFirstText(const QString &text)
{
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_first->setText(text);
    m_bUpdating = updating;
}

bool CEditMultipleDlgBase::IsPreviewShown() const
{
    return m_preview->isChecked();
}
