#pragma once

#include "desktop/files/multiple/CMultiFilePropAdvanced.h"

// The Advanced page of several folder references: the same flags and
// install order as for several files, its fonts being every TrueType font
// the folder brings.
class CMultiFolderPropAdvanced : public CMultiFilePropAdvanced
{
    Q_OBJECT

public:
    explicit CMultiFolderPropAdvanced(const MultiPropContext &context, QWidget *parent = nullptr);
};
