#include "gn_callbacks.h"

#include "wrappers/stream_wrapper.h"

namespace korvex::generic::callbacks {

PyObject* take_stream(const PyCollectionArg* value) {
    return fn_conv_clr_absobj_to_py_absobj(*value, &bndPye_tyds_StreamWrapper);
}

}  // namespace korvex::generic::callbacks
