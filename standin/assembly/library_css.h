// What the stand-in's HTML library asks of its CSS library: the style sheet
// of a style element (parsed from its text once) and the sheets of a
// document.
#pragma once

#include "generic_model.h"
#include "library_dom.h"

#pragma GCC visibility push(default)

namespace kxs::css {

gen::Value sheet_of(dom::TreeNode& style_element);
gen::Value style_sheets(dom::TreeNode& document);

}  // namespace kxs::css

#pragma GCC visibility pop
