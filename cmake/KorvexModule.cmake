# Per-interpreter build: the extension korvex/html<EXT_SUFFIX>, the stand-in
# siblings, and the launcher bin/python<V>; and the removal of those of the
# versions a tree no longer builds for.

set(KORVEX_RUNTIME_SOURCES
  gen/gen_engine.cpp
  gen/gen_enum.cpp
  gen/gen_kinds.cpp
  gen/gen_module.cpp
  hooks/cast_hooks.cpp
  hooks/module_hooks.cpp
  marshal/call_held.cpp
  marshal/call_interrupts.cpp
  marshal/datetime_convert.cpp
  marshal/decimal_convert.cpp
  marshal/error_bridge.cpp
  marshal/scalar_convert.cpp
  marshal/string_marshal.cpp
  marshal/value_tables.cpp
  marshal/variant_convert.cpp
  object/cast_builtins.cpp
  object/clr_object.cpp
  object/descriptors.cpp
  object/handle_release.cpp
  object/host_proxy.cpp
  object/markers.cpp
  object/sibling_converters.cpp
  object/type_registry.cpp
  object/wrapped_arg.cpp
  object/wrapping.cpp
  startup/clr_host.cpp
  startup/interop_module.cpp
  startup/pyinstaller_hooks.cpp
  startup/root_module.cpp
  startup/siblings.cpp
  startup/startup.cpp
  startup/version_type.cpp
  support/errors.cpp
  support/filling_list.cpp
  support/gathered_items.cpp
  support/identifiers.cpp
  support/keyword_binding.cpp
  support/module_helpers.cpp
  wrappers/array_wrappers.cpp
  wrappers/callback_tables.cpp
  wrappers/colbase_wrappers.cpp
  wrappers/element.cpp
  wrappers/collection_callbacks.cpp
  wrappers/fast_list.cpp
  wrappers/disposable.cpp
  wrappers/enumerable_wrappers.cpp
  wrappers/list_protocol.cpp
  wrappers/list_wrappers.cpp
  wrappers/object_callbacks.cpp
  wrappers/rawio_callbacks.cpp
  wrappers/stream_wrapper.cpp
)
list(TRANSFORM KORVEX_RUNTIME_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/runtime/")

# The engine of the generic wrappers; their instantiations are generated
# (KORVEX_GEN_GENERIC_SOURCES, from generic/elements.py).
set(KORVEX_GENERIC_SOURCES
  gn_callbacks.cpp
  gn_convert.cpp
  gn_enumerable.cpp
  gn_module.cpp
)
list(TRANSFORM KORVEX_GENERIC_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/generic/")
set(KORVEX_GENERIC_INCLUDES "${CMAKE_SOURCE_DIR}/generic" "${KORVEX_GEN_DIR}/generic")

set(KORVEX_STANDIN_DIR "${CMAKE_BINARY_DIR}/standin")
set(KORVEX_LAUNCHER_PRELOAD "")
set(KORVEX_LAUNCHER_SYMBOLIZER "")
if(KORVEX_SANITIZE)
  # The interpreter links neither the sanitizer runtime nor libstdc++: both
  # are preloaded, so that the runtime comes first and its interceptors find
  # the C++ runtime's exception functions (KORVEX_SANITIZER_RUNTIME: the
  # top CMakeLists.txt).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
                  OUTPUT_VARIABLE _stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(KORVEX_LAUNCHER_PRELOAD "${KORVEX_SANITIZER_RUNTIME}:${_stdcxx}")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang's runtime runs llvm-symbolizer for its reports: the launcher
    # names it through a wrapper without the preloads (cmake/symbolizer.sh.in).
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=llvm-symbolizer
                    OUTPUT_VARIABLE KORVEX_SYMBOLIZER OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${KORVEX_SYMBOLIZER}" AND EXISTS "${KORVEX_SYMBOLIZER}")
      # The runtime tells the tool by its file's name.
      set(KORVEX_LAUNCHER_SYMBOLIZER "${CMAKE_BINARY_DIR}/bin/symbolizer/llvm-symbolizer")
      configure_file("${CMAKE_SOURCE_DIR}/cmake/symbolizer.sh.in" "${KORVEX_LAUNCHER_SYMBOLIZER}"
                     @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endif()
endif()

function(korvex_add_python_build V)
  string(REPLACE "." "" tag "${V}")
  set(pkg "${CMAKE_BINARY_DIR}/py${V}")
  set(include "${KORVEX_PY_${V}_INCLUDE}")
  set(suffix "${KORVEX_PY_${V}_SUFFIX}")

  # The runtime once per interpreter, shared by the module and the test probe
  # (tests/probe).
  add_library(korvex_runtime_py${tag} OBJECT ${KORVEX_RUNTIME_SOURCES} ${KORVEX_GEN_MODULE_SOURCES}
              ${KORVEX_GENERIC_SOURCES} ${KORVEX_GEN_GENERIC_SOURCES})
  set_target_properties(korvex_runtime_py${tag} PROPERTIES CXX_VISIBILITY_PRESET default)
  # The interpreter's headers are a system's: what they declare, and use
  # themselves, of their own deprecated fields (3.8's tp_print, met by every
  # copy of a type object) is not this code's to warn of.
  target_include_directories(korvex_runtime_py${tag} SYSTEM PUBLIC "${include}")
  target_include_directories(korvex_runtime_py${tag} PUBLIC
                             "${CMAKE_SOURCE_DIR}/runtime" "${KORVEX_GEN_DIR}/module"
                             ${KORVEX_GENERIC_INCLUDES})
  add_dependencies(korvex_runtime_py${tag} korvex_generated)
  target_link_libraries(korvex_runtime_py${tag} PUBLIC korvex_host)

  add_library(html_py${tag} MODULE)
  set_target_properties(html_py${tag} PROPERTIES
    PREFIX "" SUFFIX "${suffix}" OUTPUT_NAME html
    LIBRARY_OUTPUT_DIRECTORY "${pkg}/korvex")
  target_link_libraries(html_py${tag} PRIVATE korvex_runtime_py${tag})
  # The module's own references to its own symbols are bound when it is
  # linked: they stay exported for the probe and the test module, but loading
  # the module looks none of them up.
  target_link_options(html_py${tag} PRIVATE -Wl,-Bsymbolic)

  korvex_add_siblings(${V} "${include}" "${suffix}" "${pkg}")

  add_custom_target(py${tag} ALL DEPENDS html_py${tag} velheap_py${tag} velpaint_py${tag}
                                         velmeta_py${tag} velbase_py${tag} korvex_standin)

  set(KORVEX_LAUNCHER_PYTHON "${KORVEX_PY_${V}_EXE}")
  set(KORVEX_LAUNCHER_PKG "${pkg}")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/launcher.sh.in" "${CMAKE_BINARY_DIR}/bin/python${V}"
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                 GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  if(V STREQUAL KORVEX_PY_NEWEST)
    configure_file("${CMAKE_SOURCE_DIR}/cmake/launcher.sh.in" "${CMAKE_BINARY_DIR}/bin/python"
                   @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endfunction()

# korvex_remove_old_builds(): a tree configured again for other
# interpreters keeps no launcher, nor package folder, of a version it no
# longer builds for: none of them runs a module that is no longer rebuilt.
function(korvex_remove_old_builds)
  file(GLOB launchers LIST_DIRECTORIES false "${CMAKE_BINARY_DIR}/bin/python3.*")
  foreach(launcher IN LISTS launchers)
    get_filename_component(V "${launcher}" NAME)
    string(REGEX REPLACE "^python" "" V "${V}")
    if(V MATCHES "^3\\.[0-9]+$" AND NOT V IN_LIST KORVEX_PY_VERSIONS)
      message(STATUS "korvex: CPython ${V} is no longer built for: removing bin/python${V} and py${V}/")
      file(REMOVE "${launcher}")
      file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/py${V}")
    endif()
  endforeach()
endfunction()
