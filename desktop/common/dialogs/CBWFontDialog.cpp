#include "desktop/common/dialogs/CBWFontDialog.h"

#include "desktop/common/interaction/QtText.h"

#include "foundation/records/BWFont.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLayout>
#include <QListView>
#include <QStringListModel>

#include <algorithm>

// Font sizes are points at the fixed 96 dots per inch of installer screens.
static constexpr int kPixelsPerInch = 96;

// The family the system shows for a face: the face itself when installed,
// else the one font matching gives in its place.
static QString shownFamily(const QString &face)
{
    if (QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        return face;
    return QFontInfo(QFont(face)).family();
}

QFont CBWFontDialog::FontOf(const CBWFont &font)
{
    QFont qfont(shownFamily(pm::toQString(font.m_faceName)));
    const int height = font.m_height > 0 ? -font.m_height : font.m_height;
    qfont.setPointSize(std::max(1, FontHeightToPoints(height, kPixelsPerInch)));
    qfont.setWeight(static_cast<QFont::Weight>(
        font.m_weight <= 0 ? 400 : std::clamp<int>(font.m_weight, 1, 1000)));
    qfont.setItalic(font.m_italic != 0);
    qfont.setUnderline(font.m_underline != 0);
    qfont.setStrikeOut(font.m_strikeOut != 0);
    return qfont;
}

CBWFontDialog::CBWFontDialog(const CBWFont &font, QWidget *parent)
    : QFontDialog(parent)
    , m_antiAlias(new QCheckBox(QStringLiteral("&Anti-aliasing")))
    , m_faceName(pm::toQString(font.m_faceName))
    , m_shownFamily(shownFamily(m_faceName))
{
    setOption(QFontDialog::DontUseNativeDialog);
    setOption(QFontDialog::ScalableFonts);
    m_bAntiAlias = font.m_antiAlias != 0;
    // The styles of a face in a fixed order (the font database has none):
    // the second list of the dialog, after the faces, before the sizes.
    const auto lists = findChildren<QListView *>();
    if (lists.size() == 3) {
        if (auto *styles = qobject_cast<QStringListModel *>(lists[1]->model()))
            connect(styles, &QAbstractItemModel::modelReset, this, [styles] { styles->sort(0); });
    }
    setCurrentFont(FontOf(font));
    // Below Underline, in the effects group.
    QGroupBox *effects = nullptr;
    for (QGroupBox *box : findChildren<QGroupBox *>())
        if (box->title().remove(QLatin1Char('&')) == QStringLiteral("Effects"))
            effects = box;
    if (effects && effects->layout())
        effects->layout()->addWidget(m_antiAlias);
    else
        layout()->addWidget(m_antiAlias);
}

int CBWFontDialog::exec()
{
    m_antiAlias->setVisible(m_bShowAntiAlias);
    m_antiAlias->setChecked(m_bAntiAlias);
    return QFontDialog::exec();
}

void CBWFontDialog::done(int result)
{
    if (result == QDialog::Accepted)
        m_bAntiAlias = m_antiAlias->isChecked();
    QFontDialog::done(result);
}

void CBWFontDialog::GetFont(CBWFont &font) const
{
    const QFont chosen = currentFont();
    const QString family = chosen.family();
    // The face keeps the name it was stored under while its substitute stays chosen.
    font.m_faceName = pm::toUtf8(family.compare(m_shownFamily, Qt::CaseInsensitive) == 0
                                     ? m_faceName
                                     : family);
    if (chosen.pointSize() > 0)
        font.m_height = FontPointsToHeight(chosen.pointSize(), kPixelsPerInch);
    else if (chosen.pixelSize() > 0)
        font.m_height = -chosen.pixelSize();
    font.m_weight = chosen.weight();
    font.m_italic = chosen.italic() ? 1 : 0;
    font.m_underline = chosen.underline() ? 1 : 0;
    font.m_strikeOut = chosen.strikeOut() ? 1 : 0;
    font.m_antiAlias = m_bAntiAlias ? 1 : 0;
}
