#pragma once
// A hook instance with the component's part played by the test: auxiliary buses, the mono
// auxiliary flag, and the lines it logs.
#include <string>
#include <vector>

#include "hook/plugin_hook.h"

class TestHook : public PluginHook {
public:
    TestHook() : PluginHook(44100.0f, 1, false) {}

    void setAuxiliaryBuses(size_t inputs, size_t outputs)
    {
        auxiliaryInputs_.assign(inputs, AuxiliaryBus{"Aux", 1});
        auxiliaryOutputs_.assign(outputs, AuxiliaryBus{"Aux", 1});
    }
    void setMonoAuxiliary(bool mono) { monoAuxiliary_ = mono ? 1 : 0; }
    void log(const char* text, size_t length) override { lines.emplace_back(text, length); }

    std::vector<std::string> lines;
};
