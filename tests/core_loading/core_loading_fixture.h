#pragma once
// What the core-loading tests share: the libraries built beside the test program, the captured
// "Fatal Error" boxes and the messages they are expected to show.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hook/core_loader.h"
#include "support/message_box_watcher.h"

// The library's full path in the test program's folder, in UTF-8.
std::string BinaryPath(const std::string& fileName);
bool IsLoaded(const std::string& path);
// A hook module of the test program's folder, loaded for the test.
LoadedLibrary LoadHookModule(const std::string& fileName);
// Copies a built library to the path given (UTF-8).
void CopyLibrary(const std::string& fileName, const std::string& destination);

// A message text in which "{code}" stands for an error code in upper-case hexadecimal without
// leading zeros.
struct ExpectedBox {
    std::string text;
};
void ExpectBoxes(const std::vector<CapturedBox>& boxes, const std::vector<ExpectedBox>& expected);

extern const char kNotFoundText[];
extern const char kCorruptText[];

class CoreLoadingTest : public ::testing::Test {
protected:
    MessageBoxWatcher boxes;
};
