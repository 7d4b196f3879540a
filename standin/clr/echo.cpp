// What the echo entry points of the test assembly received.
#include "kxs_control.h"
#include "kxs_runtime.h"
#include "runtime_state.h"

namespace kxs {

void record_echo(std::string text) { state().last_echo = std::move(text); }

}  // namespace kxs

extern "C" __attribute__((visibility("default"))) const char* kxs_last_echo(void) {
    kxs::RuntimeState& s = kxs::state();
    s.returned_text = s.last_echo;
    return s.returned_text.c_str();
}
