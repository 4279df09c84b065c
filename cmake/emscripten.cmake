# The browser edition's toolchain: Debian's emscripten (em-config names where it lies), whose own CMake
# platform file sets the compilers, the .js suffix of programs and the system root.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE VARNHOLT_EMSCRIPTEN_ROOT
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT VARNHOLT_EMSCRIPTEN_ROOT)
  set(VARNHOLT_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include(${VARNHOLT_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
