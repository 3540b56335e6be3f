#pragma once

#include <QImage>

class QWidget;

#include <string>

namespace pm::test {

// Compares a picture of a window with `<goldenFolder>/<name>.png`: each
// channel of a pixel may differ by a few levels, and a tiny share of the
// pixels may differ by more (anti-aliasing). On failure the actual picture and
// a difference picture are kept in the sandbox and their paths printed. With
// PELLMOOR_UPDATE_GOLDEN=1 the golden file is written instead. See
// golden/README.md beside the tests for how the goldens were made.
void expectMatchesGoldenIn(const QImage &image, const std::string &goldenFolder,
                           const std::string &name);

// A picture of a shown window as the author meets it: its window is made
// active first (focus frame, selection colours), which on a loaded machine
// can come some time after the window shows.
QImage grabActive(QWidget &widget);

} // namespace pm::test

// The goldens of a test program live in "golden/" beside its sources.
#define expectMatchesGolden(image, name)                                                   \
    ::pm::test::expectMatchesGoldenIn((image), std::string(PELLMOOR_TEST_DATA "/golden"), (name))
