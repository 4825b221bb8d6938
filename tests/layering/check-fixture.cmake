# Runs scripts/layering-check on the miniature checkout in fixture/ and compares what it reports and
# draws with what a reader of fixture/README.md expects: each kind of crossing found once, every
# allowed include (direct, through a used folder, beside the file, a named file, a generated header)
# left alone, and the check failing.
# cmake -DPYTHON=... -DSCRIPT=... -DHERE=... -P check-fixture.cmake
foreach(mode check mermaid)
  if(mode STREQUAL "mermaid")
    set(args --mermaid)
    set(expected "${HERE}/fixture-diagram.txt")
  else()
    set(args)
    set(expected "${HERE}/fixture-findings.txt")
  endif()
  execute_process(COMMAND "${PYTHON}" "${SCRIPT}" ${args} "${HERE}/fixture"
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
  file(READ "${expected}" wanted)
  if(NOT output STREQUAL wanted)
    message(FATAL_ERROR "layering-check ${args} on the fixture printed:\n${output}${errors}\nexpected:\n${wanted}")
  endif()
  if(mode STREQUAL "check" AND result EQUAL 0)
    message(FATAL_ERROR "layering-check passed a checkout that crosses its layering")
  endif()
  if(mode STREQUAL "mermaid" AND NOT result EQUAL 0)
    message(FATAL_ERROR "layering-check --mermaid failed: ${errors}")
  endif()
endforeach()
