#pragma once
// A value that moves to its target over one block, linearly, so that a changed setting does not
// step audibly (zipper noise).
class BlockRamp {
public:
    explicit BlockRamp(float initial = 0.0f) : current_(initial) {}

    // Starts a block of frameCount samples that ends at target; next() then walks there.
    void beginBlock(float target, int frameCount)
    {
        start_ = current_;
        step_ = frameCount > 0 ? (target - current_) / static_cast<float>(frameCount) : 0.0f;
        target_ = target;
        remaining_ = frameCount;
    }
    float next()
    {
        if (remaining_ <= 0)
            return target_;
        --remaining_;
        current_ = remaining_ == 0 ? target_ : current_ + step_;
        return current_;
    }
    // The block holds one value throughout.
    bool settled() const { return start_ == target_; }
    float current() const { return current_; }
    float target() const { return target_; }
    void jumpTo(float value)
    {
        current_ = start_ = target_ = value;
        step_ = 0.0f;
        remaining_ = 0;
    }

private:
    float current_;
    float start_ = current_;
    float target_ = current_;
    float step_ = 0.0f;
    int remaining_ = 0;
};
