# The generated wrapped API: tools/bindgen turns the descriptions in api/
# (and the test-only ones in tests/api/) into C++ under the build tree, for
# the module and for the stand-in's side of the entry points.

set(KORVEX_GEN_DIR "${CMAKE_BINARY_DIR}/generated")
file(GLOB KORVEX_API_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/api/*.py")
file(GLOB KORVEX_TEST_API_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/api/*.py")
file(GLOB KORVEX_BINDGEN_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/bindgen/*.py")

set(KORVEX_BINDGEN_COMMAND "${KORVEX_PY_NEWEST_EXE}" "${CMAKE_SOURCE_DIR}/tools/bindgen/bindgen.py"
    --api "${CMAKE_SOURCE_DIR}/api" --test-api "${CMAKE_SOURCE_DIR}/tests/api"
    --module-out "${KORVEX_GEN_DIR}/module" --test-out "${KORVEX_GEN_DIR}/test"
    --standin-out "${KORVEX_GEN_DIR}/standin"
    --elements "${CMAKE_SOURCE_DIR}/generic/elements.py" --generic-out "${KORVEX_GEN_DIR}/generic")

# Which files the generator writes depends on the descriptions (a large
# module's stand-in side is split into several units), so their edits
# reconfigure.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${KORVEX_API_FILES} ${KORVEX_TEST_API_FILES} ${KORVEX_BINDGEN_FILES})

execute_process(COMMAND ${KORVEX_BINDGEN_COMMAND} --list-outputs
                OUTPUT_VARIABLE KORVEX_GEN_OUTPUTS ERROR_VARIABLE _bindgen_error
                RESULT_VARIABLE _bindgen_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _bindgen_rc EQUAL 0)
  message(FATAL_ERROR "${_bindgen_error}")
endif()

add_custom_command(
  OUTPUT ${KORVEX_GEN_OUTPUTS}
  COMMAND ${KORVEX_BINDGEN_COMMAND}
  DEPENDS ${KORVEX_API_FILES} ${KORVEX_TEST_API_FILES} ${KORVEX_BINDGEN_FILES}
          "${CMAKE_SOURCE_DIR}/generic/elements.py"
  COMMENT "Generating the wrapped API"
  VERBATIM)
add_custom_target(korvex_generated DEPENDS ${KORVEX_GEN_OUTPUTS})

set(KORVEX_GEN_MODULE_SOURCES "")
set(KORVEX_GEN_TEST_SOURCES "")
set(KORVEX_GEN_STANDIN_SOURCES "")
set(KORVEX_GEN_GENERIC_SOURCES "")
foreach(_out IN LISTS KORVEX_GEN_OUTPUTS)
  if(_out MATCHES "\\.cpp$")
    if(_out MATCHES "/generated/module/")
      list(APPEND KORVEX_GEN_MODULE_SOURCES "${_out}")
    elseif(_out MATCHES "/generated/test/")
      list(APPEND KORVEX_GEN_TEST_SOURCES "${_out}")
    elseif(_out MATCHES "/generated/standin/")
      list(APPEND KORVEX_GEN_STANDIN_SOURCES "${_out}")
    elseif(_out MATCHES "/generated/generic/")
      list(APPEND KORVEX_GEN_GENERIC_SOURCES "${_out}")
    endif()
  endif()
endforeach()
