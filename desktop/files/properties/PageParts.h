#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class CPMREdit;
class QComboBox;
class QGroupBox;
class QToolButton;
class QWidget;

// Small pieces the entry pages share.
namespace pm::pages {

// Which of the standard edit's insert and spelling features a field keeps.
enum EditFeature : unsigned {
    FilePath = 1,
    FolderPath = 2,
    Variable = 4,
    FileReference = 8,
    SpellCheck = 16,
    AllFeatures = 31,
};

// A standard edit named `name` keeping the features given.
CPMREdit *makeEdit(QWidget *parent, const char *name, unsigned features = AllFeatures);
// A small button with an icon of the theme and a tooltip.
QToolButton *makeToolButton(QWidget *parent, const char *name, const char *icon,
                            const QString &tooltip);
// The "Destination" group of a General page: the destination field (with the
// features given) and the overwrite modes, each with its label.
QGroupBox *makeDestinationGroup(QWidget *parent, CPMREdit *&destination, QComboBox *&overwrite,
                                unsigned features = AllFeatures);
// The five overwrite modes in their order.
QStringList overwriteModes();

} // namespace pm::pages
