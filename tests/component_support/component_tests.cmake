# Component test programs: each is its own hook module whose resources name the test core beside
# it, and each describes its core once. qv_component_test(<folder>) builds tests/<folder>/*.cpp.
add_library(qv_component_harness STATIC ${CMAKE_CURRENT_SOURCE_DIR}/component_support/component_harness.cpp)
target_include_directories(qv_component_harness PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qv_component_harness PUBLIC qv_test_support qv_plugin test_core_client vst3sdk_hosting
  GTest::gtest)

set(qv_component_rc ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/component_tests.rc)
file(CONFIGURE OUTPUT ${qv_component_rc} CONTENT
  "PATH QVCORE\nBEGIN\n  \"test_core.dll\\0\"\nEND\nCONFIG QVHOOK\nBEGIN\n  \"FixedChannelConfig:stereo|CoreConfig:component\\0\"\nEND\nSHORTNAME QVHOOK\nBEGIN\n  \"Component Tests\\0\"\nEND\n")

function(qv_component_test folder)
  qv_test(${folder} LIBS qv_component_harness)
  if(TARGET ${folder}_tests)
    target_sources(${folder}_tests PRIVATE ${qv_component_rc})
  endif()
endfunction()
