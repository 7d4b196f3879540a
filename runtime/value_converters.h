// The converters of values that generated code names: strings, bytes,
// scalars and the other value kinds.
#pragma once

#include "scalar_convert.h"
#include "siblings.h"
#include "string_marshal.h"
