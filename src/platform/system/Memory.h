#pragma once

// Keeps the memory a long list frees for the next one. Left to itself the C library hands freed
// heap back to the system and maps large blocks afresh, so every list of a month's work takes
// its pages back one fault at a time, each time it is shown. Call once, at start-up.
void KeepFreedMemoryForReuse();
