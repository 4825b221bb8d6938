# Fails when a compile command of the build has the checkout's top on its include path: with it, that
# target would see every folder again, and the include roots (cmake/IncludeRoots.cmake) would be undone
# for it without any other test noticing.
# cmake -DCOMMANDS=.../compile_commands.json -DTOP=<checkout> -P check-include-paths.cmake
if(NOT EXISTS "${COMMANDS}")
  message(FATAL_ERROR "no ${COMMANDS}: the build exports no compile commands")
endif()
file(STRINGS "${COMMANDS}" commands REGEX "\"command\": ")
list(LENGTH commands count)
if(count EQUAL 0)
  message(FATAL_ERROR "${COMMANDS} holds no compile command: the test checked nothing")
endif()
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" top "${TOP}")
set(broad)
foreach(command IN LISTS commands)
  if(command MATCHES " (-I|-isystem |-iquote |-idirafter )${top}/? ")
    string(REGEX REPLACE ".* -o ([^ ]+) .*" "\\1" object "${command}")
    string(APPEND broad "  ${object}\n")
  endif()
endforeach()
if(broad)
  message(FATAL_ERROR "these compile with the checkout's top ${TOP} on the include path; give their "
    "target its folder's root (orsa_include_root) and link what it includes instead:\n${broad}")
endif()
message(STATUS "${count} compile commands, none with the checkout's top on the include path")
