"""First steps with korvex.html: import the module and show its version."""

import korvex.html

print("korvex.html", korvex.html.VERSION)
print("compatible with modules built against", korvex.html._BACKWARD_COMPATIBILITY_THRESHOLD,
      "and later")
