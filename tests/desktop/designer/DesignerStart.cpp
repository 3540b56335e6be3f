#include "DesignerStart.h"

#include "desktop/designer/CMainFrame.h"

#include <QApplication>
#include <QTimer>

namespace pm::test {

CMainFrame *designerMainFrame()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *frame = qobject_cast<CMainFrame *>(top))
            return frame;
    }
    return nullptr;
}

void whenTheMainWindowIsUp(std::function<void()> run, std::function<void(QWidget &modal)> onModal)
{
    auto *wait = new QTimer(QCoreApplication::instance());
    QObject::connect(wait, &QTimer::timeout, wait,
                     [wait, run = std::move(run), onModal = std::move(onModal)] {
        bool visible = false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<CMainFrame *>(top) && top->isVisible())
                visible = true;
        }
        if (!visible)
            return;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (onModal)
                onModal(*modal);
            return;
        }
        wait->stop();
        // The timer goes with its lambda: run from a copy.
        const auto start = run;
        wait->deleteLater();
        if (start)
            start();
    });
    wait->start(20);
}

} // namespace pm::test
