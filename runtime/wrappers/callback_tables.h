// The callback tables handed to .NET at start-up; .NET calls every entry by
// its position.
#pragma once

// The nine static tables, in order: read, write, buffer, tpo, iter, ucol,
// olist, oseq, rawio.
void*** get_all_py_wrapper_callbacks();
// The per-element-type tables of the generic wrappers.
void*** get_all_pygn_generic_callbacks();
