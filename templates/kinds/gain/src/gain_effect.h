#pragma once
// A gain on every channel of the main bus, whatever layout the host chose among those the
// description offers.
#include "product_core.h"

class GainEffect final : public ProductCore {
public:
    explicit GainEffect(const qvcore::OpenInstanceRecord& open);

private:
    int32_t process(const qvcore::ProcessRecord& block) override;
};
