// The converters of values that generated code names: strings, bytes,
// scalars, dates, decimals, UUIDs and variants.
#pragma once

#include "datetime_convert.h"
#include "decimal_convert.h"
#include "scalar_convert.h"
#include "siblings.h"
#include "string_marshal.h"
#include "variant_convert.h"
