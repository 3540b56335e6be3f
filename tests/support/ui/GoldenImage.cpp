/*
 * Checks a picture of a widget against a stored PNG and reports a mismatch as a non-fatal failure,
 * so the test carries on. A picture such as grabActive makes goes to expectMatchesGoldenIn, which
 * either writes the golden or checks in turn that it loads, that the sizes agree and that few
 * enough pixels differ. A failed check leaves its pictures in the sandbox through failureFile.
 */
#include "support/ui/GoldenImage.h"

#include "support/TestSupport.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace pm::test {

QImage grabActive(QWidget &widget)
{
    (void)activateAsUser(widget);
    // Lets what the activation posted be handled before the grab; the picture is taken even when
    // the window could not become active.
    QApplication::processEvents();
    return widget.grab().toImage();
}


namespace {

// Levels a channel may differ by everywhere.
constexpr int kChannelTolerance = 8;
// Share of pixels that may differ by more.
constexpr double kDifferingShare = 0.002;

// The largest single channel difference, not the sum: differences of 3, 8, 0 and 0 give 8, which
// is still within kChannelTolerance.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Only the exact value "1" turns writing on; unset, empty or "0" compares as usual.
bool updating()
{
    const char *update = std::getenv("PELLMOOR_UPDATE_GOLDEN");
    return update && std::strcmp(update, "1") == 0;
}

QString failureFile(const std::string &name, const char *kind)
{
    const QString folder = QString::fromStdString(sandboxRoot()) + QStringLiteral("/golden-failures");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromStdString(name) + QLatin1Char('.')
        + QLatin1String(kind) + QStringLiteral(".png");
}

} // namespace

void expectMatchesGoldenIn(const QImage &image, const std::string &goldenFolder,
                           const std::string &name)
{
    // Both pictures get the same 32-bit format, so that the loop below can read their rows as
    // QRgb.
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    const QString goldenPath = QString::fromStdString(goldenFolder + "/" + name + ".png");
    if (updating()) {
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        EXPECT_TRUE(actual.save(goldenPath, "PNG")) << "cannot write " << goldenPath.toStdString();
        return;
    }
    const QImage golden = QImage(goldenPath).convertToFormat(QImage::Format_ARGB32);
    // Null when the file is missing and also when it cannot be decoded; converting a null image
    // keeps it null.
    if (golden.isNull()) {
        const QString kept = failureFile(name, "actual");
        actual.save(kept, "PNG");
        ADD_FAILURE() << "no golden " << goldenPath.toStdString() << "; the picture is in "
                      << kept.toStdString() << " (PELLMOOR_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    // Must come before the pixel loop, which reads the golden's rows by the actual picture's width
    // and height.
    if (golden.size() != actual.size()) {
        const QString kept = failureFile(name, "actual");
        actual.save(kept, "PNG");
        ADD_FAILURE() << name << ": size " << actual.width() << "x" << actual.height()
                      << ", golden " << golden.width() << "x" << golden.height() << "; kept "
                      << kept.toStdString();
        return;
    }
    QImage difference(actual.size(), QImage::Format_ARGB32);
    difference.fill(Qt::white);
    long long differing = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const QRgb *g = reinterpret_cast<const QRgb *>(golden.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int distance = channelDistance(a[x], g[x]);
            worst = std::max(worst, distance);
            if (distance > kChannelTolerance) {
                ++differing;
                difference.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    // The cast rounds down, so a small picture gets no allowance: 20 x 20 pixels give 0.8, hence
    // 0, and one pixel beyond the tolerance fails.
    const long long allowed =
        static_cast<long long>(kDifferingShare * actual.width() * actual.height());
    if (differing > allowed) {
        const QString keptActual = failureFile(name, "actual");
        const QString keptDiff = failureFile(name, "diff");
        actual.save(keptActual, "PNG");
        difference.save(keptDiff, "PNG");
        ADD_FAILURE() << name << ": " << differing << " pixels differ by more than "
                      << kChannelTolerance << " levels (at most " << allowed
                      << " may; worst " << worst << "); actual " << keptActual.toStdString()
                      << ", differences " << keptDiff.toStdString();
    }
}

} // namespace pm::test
