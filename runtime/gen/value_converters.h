// The converters of values that generated code names: strings, bytes,
// scalars, dates, decimals, UUIDs, variants and streams.
#pragma once

#include "marshal/datetime_convert.h"
#include "marshal/decimal_convert.h"
#include "marshal/scalar_convert.h"
#include "object/sibling_converters.h"
#include "wrappers/stream_wrapper.h"
#include "marshal/string_marshal.h"
#include "marshal/variant_convert.h"
