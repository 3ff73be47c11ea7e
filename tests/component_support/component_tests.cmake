# The component test program: a hook module itself, whose resources name the test core beside it.
# Each area describes its core once, in a process of its own.
add_library(qv_component_harness STATIC ${CMAKE_CURRENT_SOURCE_DIR}/component_support/component_harness.cpp)
target_include_directories(qv_component_harness PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qv_component_harness PUBLIC qv_test_support qv_plugin test_core_client vst3sdk_hosting
  GTest::gtest)

set(qv_component_rc ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/component_tests.rc)
file(CONFIGURE OUTPUT ${qv_component_rc} CONTENT
  "PATH QVCORE\nBEGIN\n  \"test_core.dll\\0\"\nEND\nCONFIG QVHOOK\nBEGIN\n  \"FixedChannelConfig:stereo|CoreConfig:component\\0\"\nEND\nSHORTNAME QVHOOK\nBEGIN\n  \"Component Tests\\0\"\nEND\n")

qv_test_program(component_tests LIBS qv_component_harness ntdll)
target_sources(component_tests PRIVATE ${qv_component_rc})
