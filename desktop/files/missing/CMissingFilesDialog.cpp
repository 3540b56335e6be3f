#include "desktop/files/missing/CMissingFilesDialog.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "platform/UserInteraction.h"
#include "desktop/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CMissingFilesDialog::CMissingFilesDialog(std::vector<CSetupFileData *> &missing,
                                         pm::MissingFilesRepair::ReadFileInfo readFileInfo,
                                         QWidget *parent)
    : QDialog(parent), m_chooseFile(&CMissingFilesDialog::ChooseInFileDialog),
      m_repair(missing, std::move(readFileInfo))
{
    setObjectName(QStringLiteral("MissingFiles"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(QString::fromLatin1(kInstructions), this);
    text->setWordWrap(true);
    top->addWidget(icon);
    top->addWidget(text, 1);
    layout->addLayout(top);

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnLocate(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_locate = new QPushButton(QStringLiteral("&Locate..."), this);
    m_locate->setToolTip(QStringLiteral("Browse for a missing file"));
    m_locate->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_locate);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_locate, &QPushButton::clicked, this, [this] { OnLocate(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 300);
    FillList();
}

void CMissingFilesDialog::FillList()
{
    m_list->clear();
    for (const std::string &name : m_repair.ListedNames())
        m_list->addItem(pm::toQString(name));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_locate->setEnabled(m_list->count() > 0);
}

QString CMissingFilesDialog::ChooseInFileDialog(QWidget *parent, const QString &title,
                                                const QString &startFolder, const QString &name)
{
    const pm::HostPath chosen = pm::chooseHostPath(
        parent,
        {.caption = title,
         .start = pm::HostPath::fromNative(pm::toUtf8(startFolder)),
         .nameFilters = {name + QStringLiteral(" (") + name + QStringLiteral(")")},
         .proposedName = name});
    return pm::toQString(chosen.native());
}

void CMissingFilesDialog::OnLocate()
{
    QListWidgetItem *selected = m_list->currentItem();
    if (m_list->count() == 0 || selected == nullptr)
        return;
    const QString chosen =
        m_chooseFile(this, QString::fromLatin1(pm::MissingFilesRepair::kLocateTitle),
                     pm::toQString(pm::MissingFilesRepair::StartFolder()), selected->text());
    if (!chosen.isEmpty()) {
        std::vector<std::string> notUpdated;
        if (m_repair.RepairFromChosenFile(pm::HostPath::fromNative(pm::toUtf8(chosen)), &notUpdated) > 0) {
            for (std::size_t i = 0; i < notUpdated.size(); ++i)
                pm::userInteraction().showMessage(pm::MissingFilesRepair::kNotUpdated, "Notice",
                                                  pm::MessageIcon::Warning);
            if (m_refreshViews)
                m_refreshViews();
        }
        FillList();
    }
    if (m_repair.Done())
        accept();
}

void CMissingFilesDialog::done(int result)
{
    if (m_closing) {
        QDialog::done(result);
        return;
    }
    // Every way out ends the repair once: the files still listed leave the
    // project only when the author says so.
    bool remove = false;
    if (!m_repair.Done())
        remove = pm::userInteraction().askYesNo(m_repair.RemoveQuestion(),
                                                pm::MissingFilesRepair::kRemoveCaption, false);
    m_repair.Close(remove);
    m_closing = true;
    QDialog::done(result);
}
