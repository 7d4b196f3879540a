# Finds every CPython 3.6-3.13 on the machine: each interpreter pyenv
# provides and python3 on PATH (one per minor version, pyenv first).
#
# KORVEX_PYTHONS, when set, is a list of interpreter paths to use instead;
# KORVEX_NEWEST_ONLY keeps the newest of the interpreters found.
# Result: KORVEX_PY_VERSIONS (list of "3.12" ...) and, per version V,
# KORVEX_PY_<V>_EXE, KORVEX_PY_<V>_INCLUDE, KORVEX_PY_<V>_SUFFIX; the
# versions also in the cache, as KORVEX_PY_BUILT.

set(KORVEX_PYTHONS "" CACHE STRING "Interpreters to build for (empty: discover)")
option(KORVEX_NEWEST_ONLY "Build for the newest interpreter found only" OFF)
set(KORVEX_PY_MIN "3.6")
set(KORVEX_PY_MAX "3.13")

# korvex_probe_python(<exe> <given>): adds the interpreter, where it is a
# CPython 3.6-3.13 with development headers and its version is not yet
# taken. Where one named in KORVEX_PYTHONS (<given>) is left out, it says
# why in one line; of those it finds, only one without headers.
function(korvex_probe_python exe given)
  # The probe runs on any interpreter (2.7 included), so that it can say
  # which one it is.
  execute_process(
    COMMAND "${exe}" -c "import platform, sys, sysconfig; v=sys.version_info; print('%d.%d' % v[:2]); print(sys.executable); print(sysconfig.get_paths()['include']); print(sysconfig.get_config_var('EXT_SUFFIX') or ''); print(platform.python_implementation())"
    OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(reason "")
  set(headers "")
  if(NOT rc EQUAL 0 AND NOT EXISTS "${exe}")
    set(reason "not found")
  elseif(NOT rc EQUAL 0)
    set(reason "not CPython ${KORVEX_PY_MIN}-${KORVEX_PY_MAX} (it does not run the probe)")
  else()
    string(REPLACE "\n" ";" lines "${out}")
    list(LENGTH lines n)
    if(n LESS 5)
      set(reason "not CPython ${KORVEX_PY_MIN}-${KORVEX_PY_MAX} (it does not say which interpreter it is)")
    else()
      list(GET lines 0 ver)
      list(GET lines 1 real_exe)
      list(GET lines 2 include)
      list(GET lines 3 suffix)
      list(GET lines 4 implementation)
      if(NOT implementation STREQUAL "CPython" OR ver VERSION_LESS KORVEX_PY_MIN
         OR ver VERSION_GREATER KORVEX_PY_MAX)
        set(reason "${implementation} ${ver}, not CPython ${KORVEX_PY_MIN}-${KORVEX_PY_MAX}")
      elseif(NOT EXISTS "${include}/Python.h" OR suffix STREQUAL "")
        set(reason "CPython ${ver} without its development headers (no ${include}/Python.h)")
        set(headers "missing")
      elseif(ver IN_LIST KORVEX_PY_VERSIONS)
        set(reason "CPython ${ver} is already taken, from ${KORVEX_PY_${ver}_EXE}")
      endif()
    endif()
  endif()
  if(reason)
    if(given)
      message(STATUS "korvex: leaving out ${exe} of KORVEX_PYTHONS: ${reason}")
    elseif(headers)
      message(STATUS "korvex: skipping ${exe}: ${reason}")
    endif()
    return()
  endif()
  set(KORVEX_PY_VERSIONS ${KORVEX_PY_VERSIONS} ${ver} PARENT_SCOPE)
  set(KORVEX_PY_${ver}_EXE "${real_exe}" PARENT_SCOPE)
  set(KORVEX_PY_${ver}_INCLUDE "${include}" PARENT_SCOPE)
  set(KORVEX_PY_${ver}_SUFFIX "${suffix}" PARENT_SCOPE)
endfunction()

set(KORVEX_PY_VERSIONS "")
set(_candidates "")
if(KORVEX_PYTHONS)
  set(_candidates ${KORVEX_PYTHONS})
else()
  set(_pyenv_root "$ENV{PYENV_ROOT}")
  find_program(_pyenv pyenv)
  if(_pyenv)
    execute_process(COMMAND "${_pyenv}" root OUTPUT_VARIABLE _pyenv_root
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT _pyenv_root)
    set(_pyenv_root "$ENV{HOME}/.pyenv")
  endif()
  file(GLOB _pyenv_pythons "${_pyenv_root}/versions/*/bin/python3")
  list(SORT _pyenv_pythons)
  list(APPEND _candidates ${_pyenv_pythons})
  find_program(_path_python3 python3 NO_CACHE)
  if(_path_python3)
    list(APPEND _candidates "${_path_python3}")
  endif()
endif()
foreach(_exe IN LISTS _candidates)
  if(KORVEX_PYTHONS)
    korvex_probe_python("${_exe}" TRUE)
  else()
    korvex_probe_python("${_exe}" FALSE)
  endif()
endforeach()
if(NOT KORVEX_PY_VERSIONS AND KORVEX_PYTHONS)
  message(FATAL_ERROR "korvex: none of KORVEX_PYTHONS can be built for (each is named above, with the reason)")
elseif(NOT KORVEX_PY_VERSIONS)
  message(FATAL_ERROR "korvex: no CPython ${KORVEX_PY_MIN}-${KORVEX_PY_MAX} with development headers found")
endif()
# Oldest first, so the last entry is the newest.
list(SORT KORVEX_PY_VERSIONS COMPARE NATURAL)
if(KORVEX_NEWEST_ONLY)
  list(GET KORVEX_PY_VERSIONS -1 _newest)
  set(KORVEX_PY_VERSIONS "${_newest}")
endif()
foreach(_v IN LISTS KORVEX_PY_VERSIONS)
  message(STATUS "korvex: CPython ${_v}: ${KORVEX_PY_${_v}_EXE}")
endforeach()
# What the tree is built for, as its tools read it.
set(KORVEX_PY_BUILT "${KORVEX_PY_VERSIONS}" CACHE INTERNAL "CPython versions built for")
