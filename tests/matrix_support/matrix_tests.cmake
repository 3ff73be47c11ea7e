# The layout matrix program; each product is an area of its own (a description is cached per
# process). Its hook configuration fixes no channel format, so an instance starts from the core's
# default.
add_library(qv_layout_matrix STATIC ${CMAKE_CURRENT_SOURCE_DIR}/matrix_support/layout_matrix.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/matrix_support/effect_matrix.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/matrix_support/instrument_matrix.cpp)
target_link_libraries(qv_layout_matrix PUBLIC qv_component_harness)

set(qv_matrix_rc ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/component_matrix.rc)
file(CONFIGURE OUTPUT ${qv_matrix_rc} CONTENT
  "PATH QVCORE\nBEGIN\n  \"test_core.dll\\0\"\nEND\nCONFIG QVHOOK\nBEGIN\n  \"CoreConfig:matrix\\0\"\nEND\nSHORTNAME QVHOOK\nBEGIN\n  \"Matrix Tests\\0\"\nEND\n")

qv_test_program(matrix_tests LIBS qv_layout_matrix)
target_sources(matrix_tests PRIVATE ${qv_matrix_rc})
