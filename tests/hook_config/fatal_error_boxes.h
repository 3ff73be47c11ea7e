#pragma once
// Runs an action that may show "Fatal Error" boxes and returns their texts, in order, after
// checking every caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/message_box_watcher.h"

template <typename Action>
std::vector<std::string> FatalErrorBoxesShownBy(Action&& action)
{
    MessageBoxWatcher watcher;
    action();
    std::vector<std::string> texts;
    for (const CapturedBox& box : watcher.boxes()) {
        EXPECT_EQ(box.caption, "Fatal Error") << box.text;
        texts.push_back(box.text);
    }
    return texts;
}
