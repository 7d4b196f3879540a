/*
 * Raises the module's errors while keeping what led to them. The chaining helpers go through
 * chain_format_v, which takes the pending exception, raises the new one and links the old one as
 * its cause. Each layer of a failed import can thus add its own message. Exceptions judged fatal
 * by is_fatal_error are left pending untouched, and the new error is then not raised.
 */
#include "support/errors.h"

#include <cstdarg>

#include "support/messages.h"

namespace {

// Chains the just-raised exception onto `old_value` (consumed).
void chain_onto(PyObject* old_value) {
    PyObject *type, *value, *traceback;
    korvex::compat::fetch_normalized(&type, &value, &traceback);
    if (value != nullptr && old_value != nullptr) {
        // Setting the cause and setting the context each consume a reference, so a second one is
        // needed.
        Py_INCREF(old_value);
        PyException_SetCause(value, old_value);
        PyException_SetContext(value, old_value);  // takes the reference we hold
    } else {
        Py_XDECREF(old_value);
    }
    korvex::compat::restore(type, value, traceback);
}

// Takes the pending exception as a normalised value carrying its traceback.
PyObject* take_pending() {
    PyObject *type, *value, *traceback;
    korvex::compat::fetch_normalized(&type, &value, &traceback);
    // The traceback is stored on the value because only the value is kept; otherwise the chained
    // exception would print without its origin.
    if (value != nullptr && traceback != nullptr) PyException_SetTraceback(value, traceback);
    Py_XDECREF(traceback);
    Py_XDECREF(type);
    return value;
}

// With a failed sibling import, ModuleNotFoundError becomes the cause of the dependency
// ImportError, which in turn becomes the cause of the entry point's ImportError. With nothing
// pending, the new error is raised plainly.
void chain_format_v(PyObject* type, const char* format, va_list args) {
    if (korvex::fatal_error_pending()) return;
    // The old exception is taken out before the new one is raised, since raising would otherwise
    // discard it.
    PyObject* old_value = PyErr_Occurred() ? take_pending() : nullptr;
    PyErr_FormatV(type, format, args);
    if (old_value != nullptr) chain_onto(old_value);
}

void chain_import_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    chain_format_v(PyExc_ImportError, format, args);
    va_end(args);
}

}  // namespace

void PyShlErr_ChainFormat(PyObject* type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    chain_format_v(type, format, args);
    va_end(args);
}

void PyShlErr_ReplaceFormat(PyObject* type, const char* format, ...) {
    // False means a fatal exception is still pending, and it must not be overwritten.
    if (!korvex::clear_unless_fatal()) return;
    va_list args;
    va_start(args, format);
    PyErr_FormatV(type, format, args);
    va_end(args);
}

void PyShlErr_ChainOrFormat(PyObject* type, const char* message) {
    PyShlErr_ChainFormat(type, message);
}

void PyShlErr_ModuleInitializationInternalError(int code) {
    chain_import_error(korvex::msg::kModuleInit, code);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* subject) {
    chain_import_error(korvex::msg::kModuleInit1, code, subject);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* subject1,
                                                const char* subject2) {
    chain_import_error(korvex::msg::kModuleInit2, code, subject1, subject2);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* subject) {
    chain_import_error(korvex::msg::kTypeInit1, code, subject);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* subject1,
                                              const char* subject2) {
    chain_import_error(korvex::msg::kTypeInit2, code, subject1, subject2);
}

void PyShlErr_ModulePyInitError(const char* module_name, int code) {
    chain_import_error(korvex::msg::kModulePyInit, module_name, code);
}

void PyShlErr_DependencyImportError(const char* module_name) {
    chain_import_error(korvex::msg::kDependencyImport, module_name);
}

void PyShlErr_UnableToImportModule(const char* module_name) {
    chain_import_error(korvex::msg::kUnableToImportModule, module_name);
}

void PyShlErr_CapsuleImportError(const char* capsule_name) {
    chain_import_error(korvex::msg::kCapsuleImport, capsule_name);
}

void PyShlErr_UnableToImportType(PyObject* attribute_name, const char* module_name) {
    chain_import_error(korvex::msg::kUnableToImportType, attribute_name, module_name);
}

void PyShlErr_UnableToImportNestedType(const char* container_name, PyObject* attribute_name) {
    chain_import_error(korvex::msg::kNoNestedType, container_name, attribute_name);
}

void PyShlErr_EnumTypeInitialization(const char* message, const char* enum_name) {
    // The message is passed as an argument to %s, so percent signs in it stay literal. The
    // resulting TypeError replaces the pending exception and becomes the cause of the ImportError
    // raised next; a fatal exception passes through both calls unchanged.
    PyShlErr_ReplaceFormat(PyExc_TypeError, "%s", message);
    chain_import_error(korvex::msg::kEnumTypeInit, enum_name);
}

bool korvex::fatal_error_pending() { return is_fatal_error(PyErr_Occurred()); }

bool korvex::is_fatal_error(PyObject* type) {
    // Without this test, no exception would count as not being an Exception, and therefore as
    // fatal.
    if (type == nullptr) return false;
    // KeyboardInterrupt and SystemExit fail the first test; MemoryError and RecursionError derive
    // from Exception and so have to be named.
    return !PyErr_GivenExceptionMatches(type, PyExc_Exception) ||
           PyErr_GivenExceptionMatches(type, PyExc_MemoryError) ||
           PyErr_GivenExceptionMatches(type, PyExc_RecursionError);
}

// True also when nothing was pending, so callers can go straight on to raise their own error.
bool korvex::clear_unless_fatal() {
    if (fatal_error_pending()) return false;
    PyErr_Clear();
    return true;
}
