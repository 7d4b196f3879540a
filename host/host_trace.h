// Host tracing: switched on by COREHOST_TRACE > 0, written to standard output,
// every line ended by CR LF.
#pragma once

namespace korvex::host::trace {

// Reads COREHOST_TRACE once tracing is still off; never turns tracing off.
void initialize();
bool is_enabled();

void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void verbose(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace korvex::host::trace
