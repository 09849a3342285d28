#pragma once

// The list-window layer: frame, tool bar, filter row, grid fill and the commands every list shares.
