# cmake --install: what a vendor builds and ships a core with, outside this tree.
#   include/qvcore                        the contract and the kit
#   lib/cmake/qvcore                      qvcoreConfig.cmake (target qvcore::qvcore), the mingw toolchain
#   bin                                   QvHook.vst3, qvprime.exe, qvhost.exe
#   share/qvcore/scripts, tools/package   the installer maker (scripts/package.sh)
#   share/qvcore/templates/core           a small effect core to start from
#   share/qvcore/templates/instrument     a small instrument core (MIDI in, an auxiliary output)
#   share/qvcore/scripts/new-product.sh   a project of any product kind (share/qvcore/templates/kinds)
#   share/qvcore/docs                     the guide
#   share/qvcore/CHANGELOG.md             what each release added, and what a vendor must change
include(CMakePackageConfigHelpers)
# This tree's own code names the kit in namespace qvcore only; the installed target leaves the
# choice to the vendor's project (qvcoreConfig.cmake).
target_compile_definitions(qvcore INTERFACE $<BUILD_INTERFACE:QVCORE_NO_GLOBAL_NAMES>)
set(QVCORE_PACKAGE_DIR lib/cmake/qvcore)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qvcore DESTINATION include)
install(TARGETS qvcore EXPORT qvcoreTargets)
install(EXPORT qvcoreTargets NAMESPACE qvcore:: DESTINATION ${QVCORE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/qvcoreConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfig.cmake INSTALL_DESTINATION ${QVCORE_PACKAGE_DIR})
# The kit's version, from its header: find_package(qvcore 1.x) takes any 1.x from x up, and a
# request for another major version is refused, naming this one.
file(STRINGS ${PROJECT_SOURCE_DIR}/include/qvcore/version.h version_lines REGEX "#define QVCORE_VERSION_")
foreach(part MAJOR MINOR PATCH)
  string(REGEX MATCH "QVCORE_VERSION_${part} ([0-9]+)" matched "${version_lines}")
  set(QVCORE_VERSION_${part} ${CMAKE_MATCH_1})
endforeach()
set(QVCORE_VERSION ${QVCORE_VERSION_MAJOR}.${QVCORE_VERSION_MINOR}.${QVCORE_VERSION_PATCH})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfigVersion.cmake VERSION ${QVCORE_VERSION}
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/qvcoreConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake DESTINATION ${QVCORE_PACKAGE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION share/qvcore)

install(TARGETS QvHook qvprime qvhost RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/package.sh ${PROJECT_SOURCE_DIR}/scripts/install-deps.sh
  ${PROJECT_SOURCE_DIR}/scripts/wine-env.sh ${PROJECT_SOURCE_DIR}/scripts/make-product-steps.sh
  DESTINATION share/qvcore/scripts)
install(FILES ${PROJECT_SOURCE_DIR}/tools/package/installer_script.py ${PROJECT_SOURCE_DIR}/tools/package/module_resources.py
  ${PROJECT_SOURCE_DIR}/tools/package/windows_names.py
  DESTINATION share/qvcore/tools/package)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/templates/core ${PROJECT_SOURCE_DIR}/templates/instrument
  DESTINATION share/qvcore/templates USE_SOURCE_PERMISSIONS)
# new-product.sh: a project of any product kind, written from the kinds' sources.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/new-product.sh DESTINATION share/qvcore/scripts)
install(FILES ${PROJECT_SOURCE_DIR}/tools/new_product/new_product.py DESTINATION share/qvcore/tools/new_product)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/templates/kinds DESTINATION share/qvcore/templates)
install(FILES ${PROJECT_SOURCE_DIR}/docs/writing-a-core.md DESTINATION share/qvcore/docs)
