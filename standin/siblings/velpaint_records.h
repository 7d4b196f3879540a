/* Native records of the drawing values of korvex.velpaint.
 *
 * The converters of velpaint's capsules read and write these records: slot 0
 * of "korvex.velpaint._C_APITV1_<Name>" is an "O&" converter that writes the
 * record of a Python value, slot 1 (not for SizeF) builds a new Python value
 * from a record. Plain C, no Python headers needed.
 */
#ifndef KORVEX_STANDIN_VELPAINT_RECORDS_H
#define KORVEX_STANDIN_VELPAINT_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KxsPointF {
    float x, y;
} KxsPointF;

typedef struct KxsRectangleF {
    float x, y, width, height;
} KxsRectangleF;

typedef struct KxsSizeF {
    float width, height;
} KxsSizeF;

/* Packed 0xAARRGGBB. */
typedef struct KxsColor {
    uint32_t argb;
} KxsColor;

/* The call forms of the capsule slots (struct _object is PyObject). */
struct _object;
/* slot 0: 1 with *out written, 0 with a Python exception set. */
typedef int (*KxsRecordConverter)(struct _object* obj, void* out);
/* slot 1: a new reference, or NULL with a Python exception set. */
typedef struct _object* (*KxsRecordToPy)(void* record);

#ifdef __cplusplus
}
#endif

#endif
