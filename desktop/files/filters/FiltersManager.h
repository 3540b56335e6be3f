#pragma once

class CPMRFilterManager;
class QWidget;

namespace pm {

class DocumentNotifier;

// The "Filters Manager" sheet over the user's filters (not the project's):
// they are saved to the user's filters file before it opens; OK saves them
// again and tells the windows (the filter combo is filled again, the lists
// filter anew); Cancel reads them back. Neither marks the project modified or
// takes a checkpoint. True when the author pressed OK.
bool showFiltersManager(CPMRFilterManager &filters, DocumentNotifier &changes, QWidget *parent);

} // namespace pm
