# Libraries the core-loading tests load, built beside the test program: two stand-ins for a
# plug-in core (with and without PluginCoreCallback) and resource-only hook modules, one per case.
if(NOT TARGET plugin_tests)
  return()
endif()

function(qv_core_loading_dll name source)
  add_library(${name} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/core_loading/dlls/${source})
  set_target_properties(${name} PROPERTIES PREFIX "")
  add_dependencies(plugin_tests ${name})
endfunction()
qv_core_loading_dll(coreload_core core_with_callback.cpp)
qv_core_loading_dll(coreload_nocallback core_without_callback.cpp)

qv_resource_dll(plugin_tests coreload_hook_none QVHOOK CONFIG "\\0")
qv_resource_dll(plugin_tests coreload_hook_bare QVCORE PATH "coreload_core.dll\\0" QVHOOK CONFIG "CoreConfig:bare\\0")
qv_resource_dll(plugin_tests coreload_hook_retry QVCORE PATH "C:/qv-nowhere/dir/coreload_core.dll\\0")
qv_resource_dll(plugin_tests coreload_hook_missing QVCORE PATH "C:/qv-nowhere/dir/coreload_absent.dll\\0")
qv_resource_dll(plugin_tests coreload_hook_folder_only QVCORE PATH "C:/qv-nowhere/dir/\\0")
qv_resource_dll(plugin_tests coreload_hook_unprimed QVCORE PATH "\\0")
qv_resource_dll(plugin_tests coreload_hook_nul_first QVCORE PATH "\\0coreload_core.dll\\0")
qv_resource_dll(plugin_tests coreload_hook_empty QVCORE PATH "")
qv_resource_dll(plugin_tests coreload_hook_invalid QVCORE PATH "coreload_core.dll")
qv_resource_dll(plugin_tests coreload_hook_nocallback QVCORE PATH "coreload_nocallback.dll\\0")
qv_resource_dll(plugin_tests coreload_hook_bad_config QVCORE PATH "coreload_core.dll\\0" QVHOOK CONFIG "no terminator")

# A core and the library it imports, built into a folder of their own: the test program's folder
# must not hold the library, as a host's does not.
qv_core_loading_dll(coreload_companion companion.cpp)
qv_core_loading_dll(coreload_with_companion core_with_companion.cpp)
target_link_libraries(coreload_with_companion PRIVATE coreload_companion)
set_target_properties(coreload_companion coreload_with_companion PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/core_beside)
