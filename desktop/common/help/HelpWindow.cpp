#include "desktop/common/help/HelpWindow.h"

#include "desktop/common/interaction/QtText.h"
#include "platform/HostFile.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <sys/stat.h>

namespace pm {

namespace {

const QString kContentsPage = QStringLiteral("index.htm");

// A text in place of a page.
QString messagePage(const QString &message)
{
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(message.toHtmlEscaped());
}

// The help's pages and their pictures are read as every file the program
// reads, not by the browser itself: a page or picture behind another user's
// link is not shown, and a page says why in its place.
class HelpBrowser final : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (url.scheme() == QLatin1String("qrc"))
            return QTextBrowser::loadResource(type, name);
        // Nothing is left for the document to read by itself.
        if (!url.isLocalFile())
            return QByteArray();
        const bool page = type == QTextDocument::HtmlResource;
        std::string bytes;
        const Status read = readWholeFile(HostPath::fromNative(toUtf8(url.toLocalFile())), bytes,
                                          page ? kTextFileLimit : kImageFileLimit);
        if (!read.ok()) {
            // Something, even nothing, for a picture: the document would
            // otherwise read the file itself.
            return page ? QVariant(messagePage(toQString(read.message()))) : QVariant(QByteArray());
        }
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
};

// What stands at a page's path: a regular file, or another user's link on
// its way (told in place of the page).
struct PageLook
{
    bool page = false;
    Status refused;
};

PageLook lookAtPage(const QString &path)
{
    struct stat info {};
    const Status looked = lookAtFile(HostPath::fromNative(toUtf8(path)), info);
    PageLook look;
    look.page = looked.ok() && S_ISREG(info.st_mode);
    if (isRefusedLink(looked))
        look.refused = looked;
    return look;
}

QToolButton *toolButton(QWidget *parent, const QString &text, const QString &themeIcon,
                        QStyle::StandardPixmap fallback)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_browser(new HelpBrowser(this)),
      m_back(toolButton(this, tr("Back"), QStringLiteral("go-previous"), QStyle::SP_ArrowBack)),
      m_forward(toolButton(this, tr("Forward"), QStringLiteral("go-next"), QStyle::SP_ArrowForward)),
      m_contents(toolButton(this, tr("Contents"), QStringLiteral("go-home"), QStyle::SP_DirHomeIcon))
{
    setWindowTitle(tr("Pellmoor Help"));
    m_browser->setOpenExternalLinks(true);
    auto *tools = new QHBoxLayout;
    tools->addWidget(m_back);
    tools->addWidget(m_forward);
    tools->addWidget(m_contents);
    tools->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_browser, 1);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { m_showsMessage = false; });
    resize(720, 540);
}

QString HelpWindow::helpFolderOf(std::string_view helpFilePath)
{
    // The product names its help file with Windows separators.
    QString file = toQString(helpFilePath);
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folderOfPath(file) + QStringLiteral("/help");
}

bool HelpWindow::ShowHelpPage(std::string_view helpFilePath, std::string_view pagePath)
{
    m_folder = helpFolderOf(helpFilePath);
    QString page = toQString(pagePath);
    page.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (page.startsWith(QLatin1Char('/')))
        page.remove(0, 1);
    // An anchor ("page.htm#part") names a place in the page.
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.section(QLatin1Char('#'), 1);
    if (file.isEmpty())
        return false;
    const QString path = QDir(m_folder).absoluteFilePath(file);
    // The page must lie inside the help folder and exist.
    if (!QDir::cleanPath(path).startsWith(QDir::cleanPath(m_folder) + QLatin1Char('/')))
        return false;
    if (const PageLook look = lookAtPage(path); !look.refused.ok()) {
        showMessage(toQString(look.refused.message()));
        return true;
    } else if (!look.page) {
        return false;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
    showFor(QApplication::activeModalWidget());
    return true;
}

void HelpWindow::ShowHelpMessage(std::string_view helpFilePath, std::string_view message)
{
    m_folder = helpFolderOf(helpFilePath);
    showMessage(toQString(message));
}

void HelpWindow::showMessage(const QString &message)
{
    m_browser->setHtml(messagePage(message));
    m_showsMessage = true;
    showFor(QApplication::activeModalWidget());
}

void HelpWindow::showFor(QWidget *owner)
{
    if (owner == this || (owner && !owner->isVisible()))
        owner = nullptr;
    // A dialog that runs modally lets only the windows it owns take input,
    // so the help asked for from a dialog belongs to that dialog and stays
    // above it; asked for from the main window it stands on its own.
    winId();
    QWindow *ownerWindow = owner ? owner->window()->windowHandle() : nullptr;
    if (windowHandle()->transientParent() != ownerWindow) {
        // The window manager reads the owner when the window is mapped.
        if (isVisible())
            hide();
        windowHandle()->setTransientParent(ownerWindow);
    }
    const QWidget *near = owner ? owner->window() : QApplication::activeWindow();
    if (near == this)
        near = nullptr;
    QScreen *screen = near ? near->screen() : this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (!isVisible() && area.isValid()) {
        // Whole on the screen of the window that asked: over its middle when
        // it is new or was left where it no longer fits.
        QRect placed(pos(), size().boundedTo(area.size()));
        if (!m_placed || !area.contains(placed)) {
            placed.moveCenter(near ? near->frameGeometry().center() : area.center());
            m_placed = true;
        }
        placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - placed.width() + 1));
        placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - placed.height() + 1));
        resize(placed.size());
        move(placed.topLeft());
    }
    show();
    raise();
    activateWindow();
}

QString HelpWindow::currentPage() const
{
    if (m_showsMessage)
        return {};
    return m_browser->source().toLocalFile();
}

void HelpWindow::showContents()
{
    if (m_folder.isEmpty())
        return;
    const QString path = QDir(m_folder).absoluteFilePath(kContentsPage);
    if (const PageLook look = lookAtPage(path); !look.refused.ok())
        showMessage(toQString(look.refused.message()));
    else if (look.page)
        m_browser->setSource(QUrl::fromLocalFile(path));
}

} // namespace pm
