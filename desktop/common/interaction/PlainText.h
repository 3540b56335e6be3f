#pragma once

// Text that comes from outside the program (a project, a gallery screen, a
// theme, a plugin, a language file, a template) is shown as it was written:
// no window renders it as rich text or opens a link from it. Every window
// that shows such text goes through these.

#include <QString>

class QLabel;
class QWidget;

namespace pm {

// A label whose text is always shown as plain text: markup shows as its
// characters and nothing in it is a link. Set once, it holds for every text
// the label is given later.
void showAsPlainText(QLabel &label);
// A new label of that kind.
QLabel *newPlainLabel(const QString &text, QWidget *parent);

// A tool tip that shows `text` as plain text. Qt renders a tip as rich text
// when it merely looks like markup, so such a text is escaped and kept in its
// lines; any other text is returned as it is.
QString plainToolTip(const QString &text);

// The text without the controls that change its writing direction by force
// (embeddings, overrides, isolates and their ends): shown without them it
// reads in the order it was written, and a name cannot pose as another.
QString withoutDirectionControls(const QString &text);

} // namespace pm
