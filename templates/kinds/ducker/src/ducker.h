#pragma once
// A stereo ducker: while the key on the side-chain input is above the threshold, the main signal
// is lowered by the depth.
#include "product_core.h"

class Ducker final : public ProductCore {
public:
    explicit Ducker(const qvcore::OpenInstanceRecord& open);

private:
    int32_t process(const qvcore::ProcessRecord& block) override;

    float keyLevel_ = 0;  // the key's peak, falling at the release rate
    float gain_ = 1;      // the gain applied, moving towards the target at the attack rate
};
