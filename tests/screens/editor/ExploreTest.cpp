/*
 * Draws one screen filled with sample controls, first in the themed look and then in the classic
 * one, and saves each framed picture under /tmp for a person to compare. The only thing checked is
 * that the preview can show the screen; no pixels are tested.
 */
#include "support/ScreenRig.h"
#include "support/ui/QtTestEnvironment.h"

#include "screens/editor/canvas/WindowFramePainter.h"
#include "screens/editor/core/controls/ScreenLook.h"
#include "screens/editor/preview/CScreenCanvasWnd.h"
#include "screens/editor/windows/CBWProgressCtrl.h"
#include "screens/model/controls/CPMRCtrlProgressBar.h"
#include "screens/model/controls/CPMRCtrlListBox.h"
#include "screens/model/screens/ScreenFactory.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

TEST(Explore, AllControls)
{
    QtWindows windows;
    for (bool themed : {true, false}) {
        ScopedScreenLook look(themed);
        std::vector<std::unique_ptr<CPMRScreenBase>> list;
        list.push_back(MakeCustomScreen());
        // The list owns the screen, so this reference is good only while the list lives, which is
        // until the end of the pass.
        CPMRScreenBase &s = *list.back();
        Place(s, 10, {10, 10, 150, 27}, "&Check me");
        Place(s, 5, {10, 30, 150, 47}, "&Radio one");
        Place(s, 1, {160, 10, 235, 33}, "&Button");
        Place(s, 4, {160, 40, 300, 61});
        Place(s, 6, {10, 55, 150, 76});
        auto *bar = Place(s, 7, {10, 85, 300, 105}, "Working");
        auto *list1 = Place(s, 11, {310, 10, 460, 80});
        Place(s, 12, {10, 110, 200, 180}, "Group");
        Place(s, 3, {210, 110, 460, 180}, "Licence text\r\nline 2\r\nline 3");
        (void)bar; (void)list1;
        PreviewRig rig;
        ASSERT_TRUE(rig.Show(list));
        // Pending layout and paint events have to run before the canvas is grabbed.
        QApplication::processEvents();
        const QImage shot = rig.Canvas().grab().toImage();
        const QImage framed = WindowFramePainter::Framed(shot, rig.Canvas().windowTitle(), themed);
        framed.save(QStringLiteral("/tmp/i31_explore_%1.png").arg(themed ? QStringLiteral("themed") : QStringLiteral("classic")));
    }
}
