# Resource-only DLLs for tests, one per case, built with windres beside the test programs.
# qv_resource_dll(<test target> <dll name> [<type> <resource name> <data>]...)
# data is raw .rc string syntax ("\\0" is a NUL byte; nothing is added after it); an empty data
# string gives an empty resource.
function(qv_resource_dll test_target name)
  set(rc "")
  while(ARGN)
    list(POP_FRONT ARGN type resource data)
    if(data STREQUAL "")
      string(APPEND rc "${resource} ${type}\nBEGIN\nEND\n")
    else()
      string(APPEND rc "${resource} ${type}\nBEGIN\n  \"${data}\"\nEND\n")
    endif()
  endwhile()
  set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/${name}.rc)
  file(CONFIGURE OUTPUT ${rc_file} CONTENT "${rc}")
  add_library(${name} SHARED ${rc_file})
  set_target_properties(${name} PROPERTIES PREFIX "" LINKER_LANGUAGE C)
  # No code at all: no runtime, no entry point.
  target_link_options(${name} PRIVATE -nostdlib -Wl,-e,0)
  add_dependencies(${test_target} ${name})
endfunction()
