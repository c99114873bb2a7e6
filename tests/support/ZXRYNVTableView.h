#pragma once

#include "TestGrid.h"

// The host's grid class: cell edits of a grid of this class name carry the
// edited column's name.
class ZXRYNVTableView : public TestGrid
{
    Q_OBJECT
public:
    using TestGrid::TestGrid;
};
