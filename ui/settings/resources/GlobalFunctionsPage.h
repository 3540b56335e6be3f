#pragma once

class CDesignDoc;
class QWidget;

namespace pm {

// The Resources sheet's "Global Functions" page: the project's global
// functions script in the Lua editor, written back on OK.
QWidget *makeGlobalFunctionsPage(CDesignDoc &doc, QWidget *parent = nullptr);

} // namespace pm
