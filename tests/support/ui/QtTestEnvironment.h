#pragma once

// Widget tests share one QApplication, made by a test environment when the
// first test starts (never at static initialisation, so listing the tests
// needs no display). It runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise, with the Fusion style, its standard
// palette, 96 dpi and only the Liberation and DejaVu fonts (Arial is
// Liberation Sans), and a caret that does not blink, so pixels are the same
// on every machine and at every moment. Every test starts with an empty
// window profile; a test that leaves a window shown fails.

class QApplication;

namespace pm::test {

// The application of the widget tests; null before the environment's SetUp.
QApplication *testApplication();

} // namespace pm::test
