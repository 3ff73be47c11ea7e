# A surround effect starts at 7.0 from its core's default, so its hook configuration must not fix
# the channel format: a program with a resource script of its own.
qv_test(component_surround_process LIBS qv_component_harness)
set(qv_surround_rc ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/component_surround_process.rc)
file(CONFIGURE OUTPUT ${qv_surround_rc} CONTENT
  "PATH QVCORE\nBEGIN\n  \"test_core.dll\\0\"\nEND\nCONFIG QVHOOK\nBEGIN\n  \"CoreConfig:component\\0\"\nEND\nSHORTNAME QVHOOK\nBEGIN\n  \"Component Tests\\0\"\nEND\n")
target_sources(component_surround_process_tests PRIVATE ${qv_surround_rc})
