#pragma once
// The kit's version: CHANGELOG.md says what each release added and what a vendor must change.
// A core may test it (#if QVCORE_VERSION_MAJOR ...); find_package(qvcore <version>) compares it.

#define QVCORE_VERSION_MAJOR 1
#define QVCORE_VERSION_MINOR 2
#define QVCORE_VERSION_PATCH 0
