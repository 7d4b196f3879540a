// Raising and chaining of errors, and the import-failure helpers used by
// every module initialisation.
//
// The PyShlErr_* helpers raise ImportError chained onto the pending
// exception (as `raise ... from pending`), or plain when nothing is pending.
//
// None of these raises an error of the module's own over an exception that
// must reach the caller at once (see fatal_error_pending): that one stays
// pending as itself.
#pragma once

#include "support/py_compat.h"

// Raises `type` with the formatted text as a direct consequence of the
// pending exception, which becomes its __cause__ and __context__.
void PyShlErr_ChainFormat(PyObject* type, const char* format, ...);
// Raises `type` with the formatted text in place of the pending exception,
// which is dropped.
void PyShlErr_ReplaceFormat(PyObject* type, const char* format, ...);
// The same, or a plain raise when nothing is pending; `message` is a format
// without arguments.
void PyShlErr_ChainOrFormat(PyObject* type, const char* message);

void PyShlErr_ModuleInitializationInternalError(int code);
void PyShlErr_ModuleInitializationInternalError(int code, const char* subject);
void PyShlErr_ModuleInitializationInternalError(int code, const char* subject1,
                                                const char* subject2);
void PyShlErr_TypeInitializationInternalError(int code, const char* subject);
void PyShlErr_TypeInitializationInternalError(int code, const char* subject1,
                                              const char* subject2);
void PyShlErr_ModulePyInitError(const char* module_name, int code);
void PyShlErr_DependencyImportError(const char* module_name);
void PyShlErr_UnableToImportModule(const char* module_name);
void PyShlErr_CapsuleImportError(const char* capsule_name);
void PyShlErr_UnableToImportType(PyObject* attribute_name, const char* module_name);
void PyShlErr_UnableToImportNestedType(const char* container_name, PyObject* attribute_name);
void PyShlErr_EnumTypeInitialization(const char* message, const char* enum_name);

namespace korvex {

// Whether the pending exception must reach the caller at once rather than
// count as a refusal or be cleared: one that is not an Exception (an
// interrupt, an exit), MemoryError or RecursionError. False with none pending.
bool fatal_error_pending();
// The same test of an exception type (false for null).
bool is_fatal_error(PyObject* type);
// Clears the pending exception unless it is one of those: true when nothing
// is left pending. The one way to clear an exception in order to answer
// otherwise or raise another.
bool clear_unless_fatal();

// Module-initialisation codes.
enum InitCode : int {
    kInitAddVersion = -1001,
    kInitAddChildModule = -1002,
    kInitCreateModule = -1003,
    kInitAddVersionType = -1004,
    kInitCommonWrappers = -1005,
    kInitRootModule = -1006,
    kInitClrHost = -1007,
    kInitVelheap = -1008,
    kInitVelpaintVelmeta = -1009,
    kInitCreateEnum = -1013,
    kInitAddType = -1014,
    kInitReadyType = -1015,
    kInitMarkHost = -1016,
    kInitMarkAdditional = -1017,
    kInitMarkImplicit = -1018,
    kInitAddThreshold = -1019,
    kInitTypeDictEntry = -1020,
    kInitMarkCastable = -1021,
    kInitModulePackage = -1022,
};

}  // namespace korvex
