# The hardening Debian builds its packages with, for every Linux build of the program and its libraries:
# a stack protector in each function with a local array or a local whose address is taken, format strings
# checked, a position-independent program (PIE) whose relocations are resolved at start-up (BIND_NOW) and
# then made read-only (RELRO), and, in optimised builds, the checked ("fortified") forms of the C
# library's string, memory and printing functions. Those need the optimiser, and the sanitizers check the
# same calls their own way, so Debug and sanitizer builds go without them.
#
# The flags are dpkg-buildflags' with every hardening feature on (hardening=+all) where it is installed,
# as on Debian and its derivatives, else those it gives on Debian 12. Only the hardening flags are taken:
# optimisation and debug information stay the build type's, and the source paths stay as they are.
set(hardening_compile -fstack-protector-strong -Wformat -Werror=format-security)
set(hardening_fortify _FORTIFY_SOURCE=2)
set(hardening_link -Wl,-z,relro -Wl,-z,now)

find_program(VARNHOLT_DPKG_BUILDFLAGS dpkg-buildflags)
if(VARNHOLT_DPKG_BUILDFLAGS)
  set(hardening_compile)
  set(hardening_fortify)
  set(hardening_link)
  foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${VARNHOLT_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${failed}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-(g|O)" OR flag MATCHES "^-f(file|debug|macro)-prefix-map=")
        continue()
      elseif(flag MATCHES "^-D(_FORTIFY_SOURCE=.*)$")
        list(APPEND hardening_fortify ${CMAKE_MATCH_1})
      elseif(kind STREQUAL "LDFLAGS")
        list(APPEND hardening_link ${flag})
      else()
        list(APPEND hardening_compile ${flag})
      endif()
    endforeach()
  endforeach()
endif()

add_compile_options(${hardening_compile})
if(hardening_fortify AND NOT VARNHOLT_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:${hardening_fortify}>)
endif()
add_link_options(${hardening_link})
# Debian's compiler makes position-independent programs by default (dpkg-buildflags gives no flag for
# it); asked for here, so that no other compiler makes a program at a fixed address.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
message(STATUS "Hardening: ${hardening_compile}; ${hardening_link}; fortified when optimised: ${hardening_fortify}")
