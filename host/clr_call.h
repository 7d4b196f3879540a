// Calls into .NET, each inside a frame of its own on the calling thread.
//
// Every entry point the module calls runs inside a ClrCall. The frames of a
// thread form a stack: a callback that .NET makes during a call runs inside
// the innermost frame, and a call that the callback makes opens a frame of
// its own above it. The runtime keeps what belongs to one call (an
// interrupt taken from a callback) in that call's frame; when such a call
// returns, after its frame was left, the end hook receives what was kept.
// Nothing here knows Python: what is kept is opaque to the host.
#pragma once

#include <utility>

namespace korvex::host {

struct CallFrame {
    CallFrame* outer;
    void* kept;  // owned by the end hook once the call returns
};

// The innermost call of this thread; null outside every call.
CallFrame* current_call();

// Receives what a call kept, once it returned (set once, at start-up).
using CallEndHook = void (*)(void* kept);
void set_call_end_hook(CallEndHook hook);

// This thread's innermost-frame pointer, and the end of a call that kept
// something; for ClrCall.
CallFrame** innermost_slot();
void end_call(void* kept);

class ClrCall {
public:
    ClrCall() : innermost_(innermost_slot()), frame_{*innermost_, nullptr} { *innermost_ = &frame_; }
    ~ClrCall() {
        *innermost_ = frame_.outer;
        if (frame_.kept != nullptr) end_call(frame_.kept);
    }
    ClrCall(const ClrCall&) = delete;
    ClrCall& operator=(const ClrCall&) = delete;

private:
    CallFrame** innermost_;
    CallFrame frame_;
};

// Calls the entry point `fn` inside a frame.
template <typename R, typename... Params, typename... Args>
R call_in_frame(R (*fn)(Params...), Args&&... args) {
    ClrCall frame;
    return fn(std::forward<Args>(args)...);
}

}  // namespace korvex::host
