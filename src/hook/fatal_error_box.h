#pragma once
// Set-up problems reach the user as modal "Fatal Error" boxes, one per message, in order.
#include <string>
#include <utility>
#include <vector>

#include "hook/hook_config.h"

void ShowFatalErrors(const std::vector<std::string>& messages);

template <typename T>
T ShowFatalErrorsAndTake(WithMessages<T> outcome)
{
    ShowFatalErrors(outcome.messages);
    return std::move(outcome.value);
}
