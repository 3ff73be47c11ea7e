#pragma once
// The audio component as a host meets it, with the scriptable test core behind it. A test program
// describes its core once (the description is cached for the process), so each description
// family gets its own program; see component_tests.cmake.
#include <gtest/gtest.h>

#include <vector>

#include "base/source/fobject.h"
#include "qvcore/core_description.h"
#include "test_core_client.h"
#include "vst3/component/vst3_plugin.h"

const TestCoreControl& Core();
// Requests the core received since the journal was last cleared, in order.
std::vector<TestCoreCall> RequestsToCore();
std::vector<TestCoreCall> RequestsToCore(qvcore::CoreOpcode opcode);

// Gives the test core its format-11 description and has it cached before any test runs.
void DescribeCoreOnce(const qvcore::CoreDescription& description);

// A new component holding one reference, created as the factory creates it.
Steinberg::IPtr<VST3Plugin> MakeComponent();

// The one description every component test program starts from: a stereo effect named
// "Test Plug" by "Quorvel Test", layout id and version set. Programs change what they test.
qvcore::CoreDescription BaseDescription();
