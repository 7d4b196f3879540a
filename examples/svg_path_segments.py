"""Builds a path from segments and reads its segment list back."""

import korvex.html.dom.svg as svg
import korvex.html.dom.svg.paths as paths

document = svg.SVGDocument()
path = svg.SVGPathElement._cast_to(document.create_element("path")).value
document.root_element.append_child(path)

# The path element makes the segments; its list holds them in order.
segments = path.path_seg_list
segments.append_item(path.create_svg_path_seg_moveto_abs(10.0, 10.0))
segments.append_item(path.create_svg_path_seg_lineto_horizontal_rel(80.0))
segments.append_item(path.create_svg_path_seg_arc_rel(0.0, 40.0, 20.0, 20.0, 0.0, False, True))
segments.append_item(path.create_svg_path_seg_lineto_abs(10.0, 50.0))
segments.insert_item_before(path.create_svg_path_seg_lineto_vertical_rel(-5.0), 3)
segments.append_item(path.create_svg_path_seg_close_path())
print("segments:", segments.number_of_items)

# Items come back as SVGPathSeg; a cast reaches the class of their type.
CLASSES = {
    paths.SVGPathSeg.PATHSEG_MOVETO_ABS: (paths.SVGPathSegMovetoAbs, ("x", "y")),
    paths.SVGPathSeg.PATHSEG_LINETO_ABS: (paths.SVGPathSegLinetoAbs, ("x", "y")),
    paths.SVGPathSeg.PATHSEG_LINETO_HORIZONTAL_REL: (paths.SVGPathSegLinetoHorizontalRel, ("x",)),
    paths.SVGPathSeg.PATHSEG_LINETO_VERTICAL_REL: (paths.SVGPathSegLinetoVerticalRel, ("y",)),
    paths.SVGPathSeg.PATHSEG_ARC_REL: (paths.SVGPathSegArcRel, ("x", "y", "r1", "r2", "angle",
                                                                "large_arc_flag", "sweep_flag")),
    paths.SVGPathSeg.PATHSEG_CLOSEPATH: (paths.SVGPathSegClosePath, ()),
}
for index, segment in enumerate(path.path_seg_list):
    cls, names = CLASSES[segment.path_seg_type]
    specific = cls._cast_to(segment).value
    values = " ".join("%s=%s" % (n, getattr(specific, n)) for n in names)
    print(index, segment.path_seg_type_as_letter, cls.__name__, values)

# Editing through the list: replace the arc by a straight line, drop the close.
segments.replace_item(path.create_svg_path_seg_lineto_rel(0.0, 40.0), 2)
segments.remove_item(segments.number_of_items - 1)
print("letters:", "".join(s.path_seg_type_as_letter for s in segments))
