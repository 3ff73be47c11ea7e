#pragma once
// Checks the component handler's calls as they arrive, parameter by parameter, against the cycles
// the core callers send, so that a stress of any length is checked whole in constant memory.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "process_support/recording_controller.h"
#include "stress_support/core_callers.h"

class GestureStreamChecker {
public:
    enum class Delivery {
        Whole,    // every cycle arrives in order: begin, perform with the cycle's value, end
        MayDrop,  // cycles may be dropped, but the edits that arrive pair up and carry a value sent
    };

    struct Parameter {
        int64_t calls = 0;
        bool open = false;  // a begin not yet ended
        HandlerCall::Kind last = HandlerCall::Restart;  // none yet
        std::string fault;  // the first one seen; empty while all is well
    };

    GestureStreamChecker(Delivery delivery, int parameters) : delivery_(delivery), parameters_(parameters) {}

    // Parameters outside the callers' range are not theirs and pass unchecked.
    void take(const HandlerCall& call)
    {
        if (call.kind == HandlerCall::Restart) {
            latencyRestarts_ += call.value == Steinberg::Vst::kLatencyChanged ? 1 : 0;
            return;
        }
        if (call.id >= parameters_.size())
            return;
        Parameter& parameter = parameters_[call.id];
        if (parameter.fault.empty()) {
            const std::string fault = delivery_ == Delivery::Whole ? wholeFault(parameter, call) : dropFault(parameter, call);
            if (!fault.empty())
                parameter.fault = "call " + std::to_string(parameter.calls) + ": " + fault;
        }
        if (call.kind == HandlerCall::Begin || call.kind == HandlerCall::End)
            parameter.open = call.kind == HandlerCall::Begin;
        parameter.last = call.kind;
        ++parameter.calls;
    }

    const Parameter& parameter(Steinberg::Vst::ParamID id) const { return parameters_.at(id); }
    int64_t latencyRestarts() const { return latencyRestarts_; }

private:
    static const char* Name(HandlerCall::Kind kind)
    {
        static const char* const names[] = {"begin", "perform", "end", "restart"};
        return names[kind];
    }
    static std::string wholeFault(const Parameter& parameter, const HandlerCall& call)
    {
        static const HandlerCall::Kind cycle[] = {HandlerCall::Begin, HandlerCall::Perform, HandlerCall::End};
        const int64_t sequence = parameter.calls / 3;
        const HandlerCall::Kind expected = cycle[parameter.calls % 3];
        if (call.kind != expected)
            return std::string(Name(call.kind)) + " where " + Name(expected) + " belongs, cycle " + std::to_string(sequence);
        const double value = GestureValue(static_cast<int>(sequence));
        if (call.kind == HandlerCall::Perform && std::fabs(call.value - value) > 1e-6)
            return "value " + std::to_string(call.value) + " in cycle " + std::to_string(sequence) + " sent as " +
                   std::to_string(value);
        return {};
    }
    static std::string dropFault(const Parameter& parameter, const HandlerCall& call)
    {
        if (call.kind == HandlerCall::Begin && parameter.open)
            return "a begin while an edit is open";
        if (call.kind != HandlerCall::Begin && !parameter.open)
            return std::string(Name(call.kind)) + " outside an edit";
        const double thousandths = call.value * 1000.0;
        if (call.kind == HandlerCall::Perform && std::fabs(thousandths - std::round(thousandths)) > 1e-3)
            return "value " + std::to_string(call.value) + " that was never sent";
        return {};
    }

    Delivery delivery_;
    std::vector<Parameter> parameters_;
    int64_t latencyRestarts_ = 0;
};
