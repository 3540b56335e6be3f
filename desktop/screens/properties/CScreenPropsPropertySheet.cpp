#include "desktop/screens/properties/CScreenPropsPropertySheet.h"

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

CScreenPropsPropertySheet::CScreenPropsPropertySheet(const QString &caption, QWidget *parent,
                                                     int startPage)
    : CBWResizePropSheet(caption, parent, startPage),
      m_preview(new QPushButton(QStringLiteral("&Preview"), this))
{
    SetPlacementName("ScreenProperties");
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setToolTip(QStringLiteral("Preview screen with these settings"));
    m_preview->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_preview->setAutoDefault(false);
    // The button row: Preview at the left, the sheet's own buttons on the right.
    QVBoxLayout *layout = SheetLayout();
    layout->removeWidget(Buttons());
    auto *row = new QHBoxLayout;
    row->addWidget(m_preview);
    row->addWidget(Buttons(), 1);
    layout->addLayout(row);
    setTabOrder(m_preview, Buttons());
    connect(m_preview, &QPushButton::clicked, this, [this] { OnPreview(); });
}

void CScreenPropsPropertySheet::OnPreview()
{
    if (m_pScreen == nullptr || m_bBusy)
        return;
    // The page's edits reach the screen first, once its checks pass.
    if (auto *page = qobject_cast<CBWPropertyPage *>(GetPage(GetActiveIndex()));
        page != nullptr && page->IsInitialised() && !page->OnKillActive())
        return;
    m_bBusy = true;
    if (m_previewRunner)
        m_previewRunner(*m_pScreen);
    m_bBusy = false;
    // The page shows the screen as it now is.
    if (auto *page = qobject_cast<CBWPropertyPage *>(GetPage(GetActiveIndex()));
        page != nullptr && page->IsInitialised())
        page->OnSetActive();
}
