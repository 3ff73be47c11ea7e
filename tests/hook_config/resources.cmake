# Resource-only DLLs, one per case of the "QVHOOK" resource readers, built beside the test program.
set(hook_resource_dir ${CMAKE_CURRENT_BINARY_DIR}/hook_resources)
string(REPEAT "c" 1023 text_1023)
string(REPEAT "c" 1024 text_1024)
string(REPEAT "n" 1023 name_1023)
string(REPEAT "n" 1024 name_1024)

# name: DLL base name; ARGN: pairs of resource name and raw data in .rc string syntax ("\\0" is a
# NUL byte; nothing is added after the data). An empty data string gives an empty resource.
function(qv_hook_resource_dll name)
  set(rc "")
  while(ARGN)
    list(POP_FRONT ARGN resource data)
    if(data STREQUAL "")
      string(APPEND rc "${resource} QVHOOK\nBEGIN\nEND\n")
    else()
      string(APPEND rc "${resource} QVHOOK\nBEGIN\n  \"${data}\"\nEND\n")
    endif()
  endwhile()
  file(CONFIGURE OUTPUT ${hook_resource_dir}/${name}.rc CONTENT "${rc}")
  add_library(${name} SHARED ${hook_resource_dir}/${name}.rc)
  set_target_properties(${name} PROPERTIES PREFIX "" LINKER_LANGUAGE C)
  # No code at all: no runtime, no entry point.
  target_link_options(${name} PRIVATE -nostdlib -Wl,-e,0)
  add_dependencies(hook_config_tests ${name})
endfunction()

qv_hook_resource_dll(hookres_shortname_only SHORTNAME "Acme Synth\\0")
qv_hook_resource_dll(hookres_config_valid CONFIG "FixedChannelConfig:mono|CoreConfig:abc\\0")
qv_hook_resource_dll(hookres_empty CONFIG "" SHORTNAME "")
qv_hook_resource_dll(hookres_config_1023 CONFIG "${text_1023}\\0")
qv_hook_resource_dll(hookres_config_1024 CONFIG "${text_1024}\\0")
qv_hook_resource_dll(hookres_config_no_nul CONFIG "abc")
qv_hook_resource_dll(hookres_config_inner_nul CONFIG "abc\\0def\\0")
qv_hook_resource_dll(hookres_shortname_nul_only SHORTNAME "\\0")
qv_hook_resource_dll(hookres_shortname_1023 SHORTNAME "${name_1023}\\0")
qv_hook_resource_dll(hookres_shortname_1024 SHORTNAME "${name_1024}\\0")
qv_hook_resource_dll(hookres_shortname_no_nul SHORTNAME "Acme")

# The test program carries a short name of its own, read by the once-per-process lookup.
file(CONFIGURE OUTPUT ${hook_resource_dir}/hook_config_tests.rc CONTENT "SHORTNAME QVHOOK\nBEGIN\n  \"Hook Config Tests\\0\"\nEND\n")
target_sources(hook_config_tests PRIVATE ${hook_resource_dir}/hook_config_tests.rc)

# The start-up checks load the module itself.
add_dependencies(hook_config_tests QvHook)
