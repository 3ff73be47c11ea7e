# The test program is its own hook module: its resources name the scriptable test core, loaded
# from the program's folder.
if(NOT TARGET hook_instance_tests)
  return()
endif()
target_link_libraries(hook_instance_tests PRIVATE test_core_client)
set(hook_instance_rc ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/hook_instance_tests.rc)
file(CONFIGURE OUTPUT ${hook_instance_rc} CONTENT
  "PATH QVCORE\nBEGIN\n  \"test_core.dll\\0\"\nEND\nCONFIG QVHOOK\nBEGIN\n  \"Media:VST3-Factory|CoreConfig:edition=test\\0\"\nEND\nSHORTNAME QVHOOK\nBEGIN\n  \"Hook Instance Tests\\0\"\nEND\n")
target_sources(hook_instance_tests PRIVATE ${hook_instance_rc})
