// The stand-in library's SVG lengths, for the library whose elements keep
// their lengths in attributes: one table of units for a free length and an
// element's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "generic_model.h"

namespace kxs::svg {

// Where a length keeps its number and unit as text: an element's attribute.
class LengthText {
public:
    virtual ~LengthText() = default;
    // The text (empty where there is none), or none once its place is gone.
    virtual std::optional<std::u16string> get() const = 0;
    virtual void set(const std::u16string& text) = 0;
};

// An SVGLength over a text: it reads, sets and converts as a free length
// does, takes its number and unit from the text on each call and writes its
// text back after each change. A text that is no length has the unknown
// unit and its leading number (0 for none), counted as user units.
std::shared_ptr<gen::GenericObject> new_length_over(std::unique_ptr<LengthText> text);

// A length's text in user units, for measuring a shape: a percentage (there
// is no viewport) and a text that is no length count their number as it is.
double user_units(const std::u16string& text);

}  // namespace kxs::svg
