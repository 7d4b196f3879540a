// Start-up of the sibling modules: imports them and fills the table of their
// converters (object/sibling_converters.h) from their capsules.
#pragma once

// Imports velpaint and velmeta with their version checks and takes their
// converters; 0, or -1 with ImportError set.
int bndPyl_ciap_C56BC385_html();
// Imports velheap with its version check and takes the cast-result
// constructor; 0, or -1 with ImportError set.
int bndPyl_ciap_velheap();
