#pragma once

#include <functional>

class CDesignDoc;
class CPMRCtrlBase;
class CPMRScreenBase;
class QWidget;

namespace pm {

// Runs the property dialog of a control on a Custom or Custom Progress screen
// over `parent`: true when the author confirmed it (OK), false for Cancel.
// The Custom screen page keeps the backup around the call and puts the
// control, its record and the screen's texts back after a Cancel.
using ControlPropertiesHandler =
    std::function<bool(QWidget *parent, CDesignDoc &doc, CPMRScreenBase &screen,
                       CPMRCtrlBase &control)>;

} // namespace pm
