#pragma once
// The voices' amplitude envelope: a straight rise to full level, held while the key is down,
// then an exponential fall that reaches -60 dB at the release time and ends there.
class Envelope {
public:
    struct Rates {
        float attackStep;       // level added per sample while rising
        float releaseFactor;    // level kept per sample while falling
    };
    static Rates RatesFor(float attackMs, float releaseMs, float sampleRate);

    void start() { stage_ = Stage::Attack; }
    void release()
    {
        if (stage_ != Stage::Idle)
            stage_ = Stage::Release;
    }
    void stop()
    {
        stage_ = Stage::Idle;
        level_ = 0.0f;
    }
    bool active() const { return stage_ != Stage::Idle; }
    bool releasing() const { return stage_ == Stage::Release; }
    float level() const { return level_; }

    float next(const Rates& rates);

private:
    enum class Stage { Idle, Attack, Hold, Release };
    Stage stage_ = Stage::Idle;
    float level_ = 0.0f;
};
