/*
 * Passes its arguments on to the several-files Advanced page, adding no behaviour.
 */
#include "desktop/files/multiple/CMultiFolderPropAdvanced.h"

CMultiFolderPropAdvanced::CMultiFolderPropAdvanced(const MultiPropContext &context,
                                                   QWidget *parent)
    : CMultiFilePropAdvanced(context, parent)
{
}
