#include "host_trace.h"

#include <cstdarg>
#include <string>

#include "pal.h"

namespace korvex::host::trace {
namespace {
bool g_enabled = false;

void emit(const char* format, va_list args) {
    if (!g_enabled) return;
    pal::out_vprintf(format, args);
}
}  // namespace

void initialize() {
    if (g_enabled) return;
    std::string value;
    if (pal::getenv("COREHOST_TRACE", value) && pal::to_int(value) > 0) {
        g_enabled = true;
        info("%s", "CLR host tracing enabled");
    }
}

bool is_enabled() { return g_enabled; }

void info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(format, args);
    va_end(args);
}

void verbose(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(format, args);
    va_end(args);
}

}  // namespace korvex::host::trace
