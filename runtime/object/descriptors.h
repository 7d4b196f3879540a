// Descriptor and method-object types that put methods and class constants
// into type dictionaries which cannot take a C method or getset table: the
// enumeration classes and the class constants of the generated types.
#pragma once

#include "support/py_compat.h"

extern PyTypeObject bndPye_tyds_FieldDescr;
extern PyTypeObject bndPye_tyds_InstanceMethodDescr;
extern PyTypeObject bndPye_tyds_StaticMethodDescr;
extern PyTypeObject bndPye_tyds_MixMethodDescr;
extern PyTypeObject bndPye_tyds_MethodObject;

// Each returns a new, GC-tracked reference, or null with an exception set.
PyObject* PyShDescr_NewStaticField(PyTypeObject* owner, PyGetSetDef* record);
PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* owner, PyMethodDef* record);
PyObject* PyShDescr_NewStaticMethod(PyTypeObject* owner, PyMethodDef* record);
PyObject* PyShDescr_NewMixedMethod(PyTypeObject* owner, PyMethodDef* class_record,
                                   PyMethodDef* instance_record);
PyObject* PyShCMethod_New(PyTypeObject* owner, PyMethodDef* record, PyObject* bound);
