// _korvex_bench_pybind: the same stand-in calls bound with pybind11, for
// comparison with the generated members.
#include <pybind11/pybind11.h>

#include "bench_entries.h"

namespace py = pybind11;

namespace {

using korvex::bench::bind;
using korvex::bench::kStatics;
using korvex::bench::kWidget;

struct Handle {
    void* handle;
};

void* handle_of(py::handle widget) {
    return reinterpret_cast<Handle*>(reinterpret_cast<char*>(widget.ptr()) + sizeof(PyObject))->handle;
}

// The stand-in's string results are new references.
py::object get_name(py::handle widget) {
    static auto fn = reinterpret_cast<PyObject* (*)(void*)>(bind(kWidget, "get_Name"));
    PyObject* result = fn(handle_of(widget));
    if (PyErr_Occurred()) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
}

std::int64_t resize(py::handle widget, std::int32_t width, std::int32_t height) {
    static auto fn = reinterpret_cast<std::int64_t (*)(void*, std::int32_t, std::int32_t)>(
        bind(kWidget, "call_000_Resize"));
    const std::int64_t result = fn(handle_of(widget), width, height);
    if (PyErr_Occurred()) throw py::error_already_set();
    return result;
}

std::int32_t pick(std::int32_t number) {
    static auto fn = reinterpret_cast<std::int32_t (*)(std::int32_t)>(bind(kStatics, "call_014_Pick"));
    const std::int32_t result = fn(number);
    if (PyErr_Occurred()) throw py::error_already_set();
    return result;
}

}  // namespace

PYBIND11_MODULE(_korvex_bench_pybind, m) {
    py::module_::import("korvex.html");
    m.def("get_name", &get_name);
    m.def("resize", &resize);
    m.def("pick", &pick);
    // Fourteen overloads that refuse an int before the one that takes it,
    // as the generated group does.
    m.def("pick15", [](bool) { return 0; });
    m.def("pick15", [](double) { return 1; });
    m.def("pick15", [](float) { return 2; });
    m.def("pick15", [](char16_t) { return 3; });
    m.def("pick15", [](const std::string&) { return 4; });
    for (int i = 0; i < 9; ++i) m.def("pick15", [](py::bytes) { return 5; });
    m.def("pick15", [](std::int32_t n) { return pick(n); });
}
