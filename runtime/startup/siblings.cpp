/*
 * Connects this module to its siblings at start-up. Constant tables say which entry of which
 * capsule goes into which converter variable, and import_sibling walks such a table after the
 * sibling has passed its version check. The variables are shared global state, filled only once
 * the matching entry point has run.
 */
#include "startup/siblings.h"

#include <cstddef>

#include "support/errors.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"
#include "object/sibling_converters.h"
#include "startup/version_type.h"

using korvex::PyRef;

namespace {

// A slot of a capsule's table stored into a variable.
struct CapsuleSlot {
    // Position in the capsule's own table, not in the slots array: the Object entry's first slot
    // reads table[1].
    std::size_t index;
    void** variable;
};

struct CapsuleImport {
    const char* name;
    // Room for three slots; only the first slot_count are filled, and the rest hold null variables
    // that must not be written through.
    CapsuleSlot slots[3];
    std::size_t slot_count;
};

// Converter variables have differing pointer types, so their addresses are stored uniformly as
// void**.
#define KORVEX_SLOT(index, variable) {index, reinterpret_cast<void**>(&variable)}

const CapsuleImport kVelpaintCapsules[] = {
    {"korvex.velpaint._C_APITV1_PointF",
     {KORVEX_SLOT(0, bndPyl_convcaps_py_to_clr_EDE1485C_PointF),
      KORVEX_SLOT(1, bndPyl_convcaps_clr_to_py_EDE1485C_PointF)}, 2},
    {"korvex.velpaint._C_APITV1_RectangleF",
     {KORVEX_SLOT(0, bndPyl_convcaps_py_to_clr_9003D9E4_RectangleF),
      KORVEX_SLOT(1, bndPyl_convcaps_clr_to_py_9003D9E4_RectangleF)}, 2},
    {"korvex.velpaint._C_APITV1_Color",
     {KORVEX_SLOT(0, bndPyl_convcaps_py_to_clr_52DA2AC5_Color),
      KORVEX_SLOT(1, bndPyl_convcaps_clr_to_py_52DA2AC5_Color)}, 2},
    {"korvex.velpaint._C_APITV1_SizeF",
     {KORVEX_SLOT(0, bndPyl_convcaps_py_to_clr_3C9568BB_SizeF)}, 1},
};

const CapsuleImport kVelmetaCapsules[] = {
    {"korvex.velmeta._C_APIT_Type",
     {KORVEX_SLOT(0, bndPyl_convcaps_py_to_clr_C08ECFAB_Type),
      KORVEX_SLOT(1, bndPyl_convcaps_clr_to_py_C08ECFAB_Type),
      KORVEX_SLOT(2, bndPyl_trancaps_py_to_clr_C08ECFAB_Type)}, 3},
    {"korvex.velmeta._C_APIT_Object",
     {KORVEX_SLOT(1, bndPyl_convcaps_clr_to_py_359C4ED8_Object),
      KORVEX_SLOT(2, bndPyl_trancaps_py_to_clr_359C4ED8_Object)}, 2},
    {"korvex.velmeta._C_APIT_Enum", {KORVEX_SLOT(1, bndPyl_convcaps_clr_to_py_738AFABA_Enum)}, 1},
};

const CapsuleImport kVelheapCapsules[] = {
    {"korvex.velheap._C_APIF", {KORVEX_SLOT(0, PyShCastOpResult_New)}, 1},
};

#undef KORVEX_SLOT

// Imports the sibling with its version check, then its capsules in order,
// storing their slots; stops at the first capsule that cannot be imported.
template <std::size_t N>
int import_sibling(const char* module_name, const std::int32_t* reference,
                   const CapsuleImport (&capsules)[N]) {
    // The version check comes first, so no capsule is read from a sibling outside the accepted
    // range.
    PyRef module(PyShImport_ImportRefModule("korvex.html", module_name, reference));
    if (!module) return -1;
    for (const CapsuleImport& capsule : capsules) {
        void* const* table = static_cast<void* const*>(PyShImport_ImportCapsule(capsule.name));
        if (table == nullptr) {
            PyShlErr_CapsuleImportError(capsule.name);
            // Slots stored from earlier capsules keep their values on this path, so a failed call
            // can leave the variables partly filled.
            return -1;
        }
        for (std::size_t i = 0; i < capsule.slot_count; ++i)
            *capsule.slots[i].variable = table[capsule.slots[i].index];
    }
    return 0;
}

}  // namespace

// Stops at velpaint if it fails, leaving velmeta unimported; the entry point reports both under
// the one code kInitVelpaintVelmeta.
int bndPyl_ciap_C56BC385_html() {
    if (import_sibling("korvex.velpaint", RefVer_velpaint_09723943, kVelpaintCapsules) < 0)
        return -1;
    return import_sibling("korvex.velmeta", RefVer_velmeta_C6067AD5, kVelmetaCapsules);
}

int bndPyl_ciap_velheap() {
    return import_sibling("korvex.velheap", RefVer_velheap_15FC0AB4, kVelheapCapsules);
}
