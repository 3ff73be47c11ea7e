#pragma once
// Every product the tree builds, as hosts meet them: the test core in each layout row its
// description can offer, the demo effect, the demo synth and the core template.
#include <vector>

#include "hosted_plugin.h"
#include "qvcore/parameter_records.h"

namespace Conformance {

const std::vector<Product>& ConformanceProducts();

// The parameters the test core reports for every test-core product: two automatable ones.
std::vector<qvcore::ParameterDescription> TestCoreParameters();

// The name gtest shows for a product.
std::string ProductLabel(const ::testing::TestParamInfo<Product>& info);
// gtest prints a product by its name, not its bytes.
void PrintTo(const Product& product, std::ostream* out);

}  // namespace Conformance
