#pragma once
// Whether this build also gets the kit's names without qvcore::, as kit 1.0 had them, until kit
// 2.0: each header then declares its names at global scope as well (QVCORE_GLOBAL_NAMES is 1).
// A build that asks for no kit version gets them, with CMake or with one compiler line and -I. A
// build that asks for 1.1 or later, -DQVCORE_REQUESTED_VERSION=10200 for 1.2 (major·10000 +
// minor·100 + patch; find_package(qvcore 1.2) passes it), or defines QVCORE_NO_GLOBAL_NAMES, has
// them in namespace qvcore only. The global names are using-declarations of the same entities, so
// they sit beside `using namespace qvcore;` without a warning, and a kit-1.0 header that
// forward-declares `struct ProcessRecord;` after them redeclares the kit's record.
#include "qvcore/version.h"

#define QVCORE_INSTALLED_VERSION (QVCORE_VERSION_MAJOR * 10000 + QVCORE_VERSION_MINOR * 100 + QVCORE_VERSION_PATCH)

#if defined(QVCORE_REQUESTED_VERSION) && \
    (QVCORE_REQUESTED_VERSION / 10000 != QVCORE_VERSION_MAJOR || QVCORE_REQUESTED_VERSION > QVCORE_INSTALLED_VERSION)
#error "QVCORE_REQUESTED_VERSION asks for a kit version these headers are not (qvcore/version.h says which they are)"
#endif

#if defined(QVCORE_NO_GLOBAL_NAMES) || (defined(QVCORE_REQUESTED_VERSION) && QVCORE_REQUESTED_VERSION >= 10100)
#define QVCORE_GLOBAL_NAMES 0
#else
#define QVCORE_GLOBAL_NAMES 1
// Said once for each source; the qvcore package says it once when CMake configures instead.
#ifndef QVCORE_GLOBAL_NAMES_ANNOUNCED
#pragma message("qvcore: this build asks for no kit version, so the kit's names are also given without qvcore::, " \
                "as kit 1.0 had them, until kit 2.0; add -DQVCORE_REQUESTED_VERSION=10200 to have them in " \
                "namespace qvcore only (CHANGELOG.md says what a source written for kit 1.0 needs first)")
#endif
#endif
