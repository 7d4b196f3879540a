// Named hooks of a module's initialisation: what one module of the tree does
// beside its generated tables. A description names the hook in its module
// keys ("hooks": {"init": "tree_root"}); the module's table points at its
// ModuleHook.
#pragma once

#include "gen/gen_module.h"

namespace korvex::hooks {

// "tree_root" (init): the root of the module tree. Its function table is
// the package function get_pyinstaller_hook_dirs; right after creation it
// gains the descriptor types _FieldDescrType and _MixMethodDescrType; it
// starts an import of the tree and is left to the interpreter's import for
// sys.modules.
extern const gen::ModuleHook tree_root;

}  // namespace korvex::hooks
