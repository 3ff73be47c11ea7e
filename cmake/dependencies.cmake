# Header-only libraries from the Debian packages. /usr/include as a whole would shadow mingw's
# C headers with glibc's, so only the libraries' own folders are linked into a staging directory.
set(QV_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${QV_STAGED_INCLUDE})
foreach(dir boost fmt concurrentqueue nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${QV_STAGED_INCLUDE}/${dir} SYMBOLIC)
endforeach()
add_library(qv_thirdparty INTERFACE)
target_include_directories(qv_thirdparty SYSTEM INTERFACE ${QV_STAGED_INCLUDE})

set(VST3_SDK_DIR /usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK
    CACHE PATH "VST 3 SDK shipped by juce-modules-source-data")
if(NOT EXISTS ${VST3_SDK_DIR}/pluginterfaces/base/funknown.h)
  message(FATAL_ERROR "VST 3 SDK not found at ${VST3_SDK_DIR}: run scripts/install-deps.sh")
endif()
