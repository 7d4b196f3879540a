/*
 * Builds the list of hook folders from the file path of a module already registered for the given
 * definition. The path is cut down to its folder, then each entry is joined by calling
 * os.path.join. A failing step returns null with an exception pending.
 */
#include "startup/pyinstaller_hooks.h"

#include "support/errors.h"
#include "support/gathered_items.h"
#include "support/identifiers.h"
#include "support/py_ref.h"

using korvex::PyRef;

PyObject* fn_get_pyinstaller_hook_dirs(PyModuleDef* definition, const char* const* names,
                                       int count, const char* folder) {
    PyObject* module = PyState_FindModule(definition);
    if (module == nullptr) {
        // A null return must come with an exception, and PyState_FindModule can return null
        // without raising.
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "the module is not loaded");
        return nullptr;
    }
    PyRef file_name(PyModule_GetFilenameObject(module));
    if (!file_name) return nullptr;
    PyRef os_path(PyImport_ImportModule("os.path"));
    if (!os_path) {
        PyShlErr_UnableToImportModule("os.path");
        return nullptr;
    }
    PyRef base(PyObject_CallMethodObjArgs(os_path.get(), PyBndIdOsPath_DirName, file_name.get(),
                                          nullptr));
    if (!base) return nullptr;
    PyRef join(PyObject_GetAttr(os_path.get(), PyBndIdOsPath_Join));
    if (!join) return nullptr;
    PyRef folder_name(PyUnicode_FromString(folder));
    if (!folder_name) return nullptr;

    // os.path.join is Python code: the list is made after the last path.
    korvex::GatheredItems paths;
    // One extra place holds the folder beside the module: for /x/korvex/html.so and __pyinstaller,
    // /x/korvex/__pyinstaller comes first, then /x/korvex/html/__pyinstaller for the name html.
    if (!paths.reserve(count + 1) ||
        !paths.take(PyObject_CallFunction(join.get(), "(OO)", base.get(), folder_name.get())))
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (!paths.take(PyObject_CallFunction(join.get(), "(OsO)", base.get(), names[i],
                                              folder_name.get())))
            return nullptr;
    return paths.into_list();
}
