// The converters of values that generated code names: strings, bytes,
// scalars, dates, decimals, UUIDs, variants and streams.
#pragma once

#include "datetime_convert.h"
#include "decimal_convert.h"
#include "scalar_convert.h"
#include "siblings.h"
#include "stream_wrapper.h"
#include "string_marshal.h"
#include "variant_convert.h"
