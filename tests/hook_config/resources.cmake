# Resource-only DLLs, one per case of the "QVHOOK" resource readers, built beside the test program.
string(REPEAT "c" 1023 text_1023)
string(REPEAT "c" 1024 text_1024)
string(REPEAT "n" 1023 name_1023)
string(REPEAT "n" 1024 name_1024)

qv_resource_dll(hook_config_tests hookres_shortname_only QVHOOK SHORTNAME "Acme Synth\\0")
qv_resource_dll(hook_config_tests hookres_config_valid QVHOOK CONFIG "FixedChannelConfig:mono|CoreConfig:abc\\0")
qv_resource_dll(hook_config_tests hookres_empty QVHOOK CONFIG "" QVHOOK SHORTNAME "")
qv_resource_dll(hook_config_tests hookres_config_1023 QVHOOK CONFIG "${text_1023}\\0")
qv_resource_dll(hook_config_tests hookres_config_1024 QVHOOK CONFIG "${text_1024}\\0")
qv_resource_dll(hook_config_tests hookres_config_no_nul QVHOOK CONFIG "abc")
qv_resource_dll(hook_config_tests hookres_config_inner_nul QVHOOK CONFIG "abc\\0def\\0")
qv_resource_dll(hook_config_tests hookres_shortname_nul_only QVHOOK SHORTNAME "\\0")
qv_resource_dll(hook_config_tests hookres_shortname_1023 QVHOOK SHORTNAME "${name_1023}\\0")
qv_resource_dll(hook_config_tests hookres_shortname_1024 QVHOOK SHORTNAME "${name_1024}\\0")
qv_resource_dll(hook_config_tests hookres_shortname_no_nul QVHOOK SHORTNAME "Acme")

# The test program carries a short name of its own, read by the once-per-process lookup.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/hook_config_tests.rc CONTENT "SHORTNAME QVHOOK\nBEGIN\n  \"Hook Config Tests\\0\"\nEND\n")
target_sources(hook_config_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/resource_dlls/hook_config_tests.rc)

# The start-up checks load the module itself.
add_dependencies(hook_config_tests QvHook)
