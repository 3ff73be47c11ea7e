#pragma once
// Instances created and destroyed the way a host does it: cold (the first of a module just
// loaded), warm (no other instance of the product alive) and hot (another one alive), against
// the same core requests sent straight to the core as the floor.
#include <cstddef>
#include <string>
#include <vector>

#include "bench_host_win32.h"

// The host's steps in their order: create + initialize, then the teardown.
enum class InstanceStep {
    CreateComponent,
    InitializeComponent,
    CreateController,
    InitializeController,
    Connect,
    ActivateBuses,
    SetupProcessing,
    SetActive,
    Deactivate,
    Disconnect,
    Terminate,
    Release,
};
inline constexpr size_t kInstanceStepCount = static_cast<size_t>(InstanceStep::Release) + 1;
const char* InstanceStepName(InstanceStep step);

// ns per instance, one figure per round.
struct InstanceTiming {
    std::vector<double> create;
    std::vector<double> teardown;
};

struct InstanceFigures {
    bool controller = false;  // the product has a separate edit controller
    InstanceTiming cold;
    InstanceTiming warm;
    InstanceTiming hot;
    InstanceTiming floor;  // the core's own open to activation and deactivation to close
    std::vector<std::vector<double>> hotSteps;  // per step, ns per instance of each round
    std::vector<std::vector<double>> warmSteps;
    bool fresh = true;  // every cold round found its module unloaded
};

// Primes the modules it needs (beside the program), then measures both products: an effect
// without and one with a separate edit controller. batch instances per round for warm, hot and
// the floor; one cold instance per round.
bool MeasureInstances(const BenchCoreApi& core, int rounds, int batch, std::vector<InstanceFigures>* figures,
                      std::string* error);
