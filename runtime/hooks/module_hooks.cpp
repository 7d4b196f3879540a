#include "hooks/module_hooks.h"

#include "object/descriptors.h"
#include "startup/root_module.h"
#include "support/module_helpers.h"

namespace korvex::hooks {
namespace {

int add_descriptor_types(PyObject* module) {
    if (PyShModule_AddType(module, &bndPye_tyds_FieldDescr, "_FieldDescrType") < 0 ||
        PyShModule_AddType(module, &bndPye_tyds_MixMethodDescr, "_MixMethodDescrType") < 0)
        return -1;
    return 0;
}

}  // namespace

const gen::ModuleHook tree_root = {bndPy_mlmd_C56BC385_html, &add_descriptor_types, true};

}  // namespace korvex::hooks
