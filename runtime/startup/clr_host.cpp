#include "startup/clr_host.h"

#include <exception>

#include "wrappers/callback_tables.h"
#include "callback_entries.h"
#include "marshal/error_bridge.h"
#include "exchange_host.h"
#include "host_environment.h"
#include "wrappers/object_callbacks.h"
#include "object_host.h"
#include "support/py_compat.h"
#include "marshal/string_marshal.h"

using korvex::host::ExchangeHost;
using korvex::host::HostEnvironment;
using korvex::host::ObjectHost;
using korvex::table_entry;

int initialize_clr_host(const char* assembly, const char* suffix) {
    try {
        HostEnvironment::instance(suffix);
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
        return -1;
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown error while starting the CLR host");
        return -1;
    }

    ExchangeHost* exchange = ExchangeHost::get_instance();
    if (!exchange->initialize(assembly)) {
        PyErr_SetString(PyExc_TypeError, exchange->error_msg().c_str());
        return -1;
    }
    exchange->set_exception_callback(table_entry<korvex::kOnClrException>(&on_clr_exception));
    exchange->set_catch_and_clear_error_callback(table_entry<korvex::kCatchAndClear>(&fn_catch_and_clear_py_error));
    exchange->set_u16_bytes_builder_callback(table_entry<korvex::kU16Builder>(&fn_create_u16_buffer));
    exchange->set_py_str_builder_callback(table_entry<korvex::kStrBuilder>(&fn_conv_clr_string_to_py_string));
    exchange->set_py_unraisable_str_builder(table_entry<korvex::kUnraisableBuilder>(&fn_conv_clr_string_to_py_unraisable));
    exchange->set_py_obj_api_callbacks(m_py_obj_api_callbacks);
    exchange->set_py_static_callbacks(get_all_py_wrapper_callbacks());
    exchange->set_py_generic_callbacks(get_all_pygn_generic_callbacks());
    exchange->set_py_bytes_builder_callback(table_entry<korvex::kBytesBuilder>(&fn_conv_clr_bytes_to_py_bytes));
    exchange->init_services();
    if (PyErr_Occurred()) return -1;

    const ObjectHost* object_host = ObjectHost::get_instance();
    if (object_host->is_not_valid()) {
        PyErr_SetString(PyExc_TypeError, object_host->error_msg().c_str());
        return -1;
    }
    return 0;
}
