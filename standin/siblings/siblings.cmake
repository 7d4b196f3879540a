# The stand-in sibling modules korvex.velheap, velpaint, velmeta and velbase,
# built once per interpreter:
#
#   korvex_add_siblings(PYVER INCLUDE_DIR EXT_SUFFIX OUTPUT_DIR)
#
# adds the MODULE targets velheap_py<tag>, velpaint_py<tag>, velmeta_py<tag>
# and velbase_py<tag> (tag: PYVER without the dot, 3.12 -> 312), written to
# OUTPUT_DIR/korvex/<name><EXT_SUFFIX>. They are not linked against libpython.
# KORVEX_SANITIZE_FLAGS, when set, is added to their compile and link options.

set(KORVEX_SIBLINGS_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(korvex_add_siblings PYVER INCLUDE_DIR EXT_SUFFIX OUTPUT_DIR)
  string(REPLACE "." "" tag "${PYVER}")

  set(common korvex_siblings_common_py${tag})
  add_library(${common} OBJECT "${KORVEX_SIBLINGS_DIR}/sibling_common.cpp")
  set(targets ${common})

  foreach(name velheap velpaint velmeta velbase)
    set(target ${name}_py${tag})
    add_library(${target} MODULE "${KORVEX_SIBLINGS_DIR}/${name}.cpp"
                                 $<TARGET_OBJECTS:${common}>)
    set_target_properties(${target} PROPERTIES
      PREFIX "" SUFFIX "${EXT_SUFFIX}" OUTPUT_NAME ${name}
      LIBRARY_OUTPUT_DIRECTORY "${OUTPUT_DIR}/korvex")
    list(APPEND targets ${target})
  endforeach()
  # velmeta finds the runtime's handle functions with dlsym.
  target_link_libraries(velmeta_py${tag} PRIVATE ${CMAKE_DL_LIBS})

  foreach(target IN LISTS targets)
    set_target_properties(${target} PROPERTIES
      CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
      POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${target} SYSTEM PRIVATE "${INCLUDE_DIR}")
    target_include_directories(${target} PRIVATE "${KORVEX_SIBLINGS_DIR}")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KORVEX_SANITIZE_FLAGS)
      target_compile_options(${target} PRIVATE ${KORVEX_SANITIZE_FLAGS})
      target_link_options(${target} PRIVATE ${KORVEX_SANITIZE_FLAGS})
    endif()
  endforeach()
endfunction()
