// FillMinimapCanvas: paints the minimap canvas one texel per tile, each cell's colour-table entry from the caller.
#pragma once

#include "platform/graphics/CWin32Graphics.h"

// Fills columns x rows cells of the canvas, row by row; entryOf(x, y) gives
// a cell's colour-table entry (0-255). Runs of one entry along a row go in
// one fill, which keeps a large map's rebuild to a few fills per row.
template <typename EntryOf>
void FillMinimapCanvas(CWin32Graphics& graphics, int columns, int rows, EntryOf&& entryOf) {
  for (int y = 0; y < rows; ++y) {
    int runStart = 0;
    int runEntry = -1;
    for (int x = 0; x <= columns; ++x) {
      const int entry = x < columns ? entryOf(x, y) : -1;
      if (entry == runEntry) continue;
      if (runEntry >= 0) graphics.FillTextureCells(y, runStart, x - runStart, 1, runEntry);
      runStart = x;
      runEntry = entry;
    }
  }
}
