"""bindgen: turns the API description into C++ for the module and for the
stand-in's side of the entry points.

    bindgen.py --api DIR [--test-api DIR] --module-out DIR --test-out DIR --standin-out DIR
               --generic-out DIR [--elements FILE]
    bindgen.py --api DIR [--test-api DIR] --module-out DIR --test-out DIR --standin-out DIR
               --no-elements
    bindgen.py --api DIR ... --list-outputs
    bindgen.py --api DIR ... --manifest

The element table of the generic wrappers is the project's own (the
generic/elements.py of the source tree that holds the generator) unless
--elements names another; --no-elements reads none, for descriptions that
use no generic wrapper: no generic unit is written then, and --generic-out is
not used.

Files are written only when their text changes, so builds stay incremental;
the output is byte-deterministic.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import emit_generic  # noqa: E402
import emit_module  # noqa: E402
import emit_standin  # noqa: E402
import generics  # noqa: E402
from model import Api, DescriptionError  # noqa: E402


def write(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def outputs(api, module_out, test_out, standin_out, generic_out=None):
    files = {}
    if api.generics is not None:
        for unit in emit_generic.UNITS:
            files[os.path.join(generic_out, unit + ".cpp")] = ("generic", unit)
        files[os.path.join(generic_out, "generic.h")] = ("generic-header", None)
        files[os.path.join(generic_out, "pygn_internal.h")] = ("generic-internal", None)
        files[os.path.join(standin_out, emit_generic.STANDIN_UNIT + ".cpp")] = ("generic-standin", None)
    for m in api.modules:
        out = test_out if m.test else module_out
        files[os.path.join(out, m.unit_name + ".cpp")] = ("module", m)
        for name, types, enums in emit_standin.units(m):
            files[os.path.join(standin_out, name + ".cpp")] = ("standin", (m, types, enums))
    files[os.path.join(standin_out, emit_standin.SIGNATURES_UNIT + ".cpp")] = ("standin-signatures", None)
    files[os.path.join(module_out, "generated.h")] = ("header", None)
    files[os.path.join(module_out, "thunks.cpp")] = ("thunks", None)
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--api", action="append", required=True)
    parser.add_argument("--test-api", action="append", default=[])
    parser.add_argument("--module-out")
    parser.add_argument("--test-out")
    parser.add_argument("--standin-out")
    table_args = parser.add_mutually_exclusive_group()
    table_args.add_argument("--elements", metavar="FILE",
                            help="the element table of the generic wrappers (by default, the "
                                 "project's own: %s)" % os.path.relpath(generics.DEFAULT_PATH,
                                                                       generics.SOURCE_ROOT))
    table_args.add_argument("--no-elements", action="store_true",
                            help="read no element table, for descriptions that use no generic "
                                 "wrapper")
    parser.add_argument("--generic-out")
    parser.add_argument("--list-outputs", action="store_true")
    parser.add_argument("--manifest", action="store_true")
    args = parser.parse_args(argv)
    try:
        table = None if args.no_elements else generics.load(args.elements)
        api = Api(args.api, args.test_api, generics=table)
    except DescriptionError as e:
        print("bindgen: error: %s" % e, file=sys.stderr)
        return 1
    if args.manifest:
        print(json.dumps(api.manifest(), indent=2))
        return 0
    files = outputs(api, args.module_out or "module", args.test_out or "test",
                    args.standin_out or "standin", args.generic_out or "generic")
    if args.list_outputs:
        print(";".join(sorted(files)))
        return 0
    # Units first: they collect the thunks the header and thunk unit declare.
    texts = {}
    ctx = emit_module.Context()
    standin_ctx = emit_standin.Context()
    generic_units = emit_generic.module_units(api.generics) if api.generics is not None else {}
    try:
        for path, (what, m) in sorted(files.items()):
            if what == "module":
                texts[path] = emit_module.emit_module(ctx, api, m)
            elif what == "standin":
                texts[path] = emit_standin.emit_module(standin_ctx, api, *m)
            elif what == "generic":
                texts[path] = generic_units[m]
            elif what == "generic-header":
                texts[path] = emit_generic.header(api.generics)
            elif what == "generic-internal":
                texts[path] = emit_generic.internal_header(api.generics)
            elif what == "generic-standin":
                texts[path] = emit_generic.standin_unit(api.generics)
    except DescriptionError as e:
        print("bindgen: error: %s" % e, file=sys.stderr)
        return 1
    for path, (what, _) in files.items():
        if what == "header":
            texts[path] = emit_module.header(ctx, api)
        elif what == "thunks":
            texts[path] = emit_module.thunk_unit(ctx)
        elif what == "standin-signatures":
            texts[path] = emit_standin.signatures_unit(standin_ctx)
    for path, text in texts.items():
        write(path, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
