#pragma once

// The banded report engine: layouts, sections and controls placed in twips, rendered to the
// viewer, a printer or a PDF file.
