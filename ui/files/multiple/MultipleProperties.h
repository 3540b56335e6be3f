#pragma once

#include <vector>

class CDesignDoc;
class CSetupFileData;
class QWidget;

namespace pm {

// Edits several entries of a file list at once (files, folder references or
// both, in list order). True when the author confirmed and the entries were
// changed: the project is then marked modified, one undo step is recorded and
// the list's views are told; the caller only refreshes its rows.
bool editMultipleProperties(QWidget *parent, CDesignDoc &doc,
                            const std::vector<CSetupFileData *> &entries);

} // namespace pm
