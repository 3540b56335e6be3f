#pragma once

#include <vector>

class CDesignDoc;
class CSetupFileData;
class QWidget;

namespace pm {

// Edits several entries of a file list at once (files, folder references or
// both, in list order). True when the author confirmed and the entries were
// changed; the caller then refreshes its rows and finishes the change (marks
// the project modified and records the one undo step).
bool editMultipleProperties(QWidget *parent, CDesignDoc &doc,
                            const std::vector<CSetupFileData *> &entries);

} // namespace pm
