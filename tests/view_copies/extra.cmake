# Views of two primed copies of the module, loaded side by side as a host loads them.
if(TARGET view_copies_tests)
  target_sources(view_copies_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/module_host/primed_module.cpp)
  target_include_directories(view_copies_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/module_host)
  target_link_libraries(view_copies_tests PRIVATE test_core_client vst3sdk vst3sdk_hosting user32)
  add_dependencies(view_copies_tests QvHook)
endif()
