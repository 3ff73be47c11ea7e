# Host-style tests load primed copies of the module, whose core is the scriptable test core.
if(TARGET module_host_tests)
  target_link_libraries(module_host_tests PRIVATE test_core_client vst3sdk vst3sdk_hosting qv_sdk_extra)
  add_dependencies(module_host_tests QvHook)
endif()
