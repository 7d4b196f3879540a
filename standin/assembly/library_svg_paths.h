// The stand-in library's path segments, for the libraries that make them
// (the path element's segment factories).
#pragma once

#include <memory>
#include <string>

#include "generic_model.h"

namespace kxs::paths {

// A new segment of the segment class `type_name` (a .NET full name, e.g.
// "Korvex.Html.Dom.Svg.Paths.SVGPathSegMovetoAbs"), its properties set from
// `coordinates` in the class's own order (x, y, then x1, y1, x2, y2, or r1,
// r2, angle and the two arc flags); missing ones are zero.
std::shared_ptr<gen::GenericObject> new_segment(const std::string& type_name, gen::Args coordinates);

}  // namespace kxs::paths
