#include "support/identifiers.h"

#define KORVEX_DEFINE_IDENTIFIER(group, name, text) PyObject* PyBndId##group##_##name = nullptr;
KORVEX_INTERNED_IDENTIFIERS(KORVEX_DEFINE_IDENTIFIER)
#undef KORVEX_DEFINE_IDENTIFIER

namespace {

struct IdentifierSlot {
    PyObject** slot;
    const char* text;
};

#define KORVEX_IDENTIFIER_SLOT(group, name, text) {&PyBndId##group##_##name, text},
const IdentifierSlot kIdentifiers[] = {KORVEX_INTERNED_IDENTIFIERS(KORVEX_IDENTIFIER_SLOT)};
#undef KORVEX_IDENTIFIER_SLOT

}  // namespace

int fn_intern_identifiers() {
    for (const IdentifierSlot& id : kIdentifiers) {
        if (*id.slot != nullptr) continue;
        *id.slot = PyUnicode_InternFromString(id.text);
        if (*id.slot == nullptr) return -1;
    }
    return 0;
}
