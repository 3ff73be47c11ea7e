#pragma once
// Stands in for the core's parameter requests: answers from a list of descriptions and records
// what it was asked.
#include <cstdint>
#include <optional>
#include <vector>

#include "qvcore/parameter_records.h"
#include "vst3/component/core_request.h"

struct ScriptedCore {
    std::vector<qvcore::ParameterDescription> descriptions;
    int32_t countAnswer = 0;        // the result of GetParameterCount
    std::optional<int32_t> reportedCount;  // the count written; unset: the number of descriptions
    int32_t valueAnswer = 0;        // the result of GetParameterValue
    float value = 0.0f;             // the value written
    std::vector<qvcore::CoreOpcode> opcodes;
    std::vector<uint32_t> args;
    std::vector<int32_t> askedIndexes;

    CoreRequest request()
    {
        return [this](qvcore::CoreOpcode opcode, uint32_t arg, void* data) { return answer(opcode, arg, data); };
    }

private:
    int32_t answer(qvcore::CoreOpcode opcode, uint32_t arg, void* data)
    {
        opcodes.push_back(opcode);
        args.push_back(arg);
        switch (opcode) {
        case qvcore::CoreOpcode::GetParameterCount:
            static_cast<qvcore::ParameterCountRecord*>(data)->count =
                reportedCount.value_or(static_cast<int32_t>(descriptions.size()));
            return countAnswer;
        case qvcore::CoreOpcode::GetParameterDescriptions: {
            auto* record = static_cast<qvcore::ParameterDescriptionsRecord*>(data);
            for (int32_t i = 0; i < record->count && i < static_cast<int32_t>(descriptions.size()); ++i)
                record->descriptions[i] = descriptions[static_cast<size_t>(i)];
            return 0;
        }
        case qvcore::CoreOpcode::GetParameterValue: {
            auto* record = static_cast<qvcore::ParameterValueRecord*>(data);
            askedIndexes.push_back(record->index);
            if (record->value != 0.0f)
                return -99;  // the record must arrive with value 0
            record->value = value;
            return valueAnswer;
        }
        default:
            return -1;
        }
    }
};
