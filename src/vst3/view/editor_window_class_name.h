#pragma once
// The name of the window class of the view's child windows.
#include <string>

#include "qvcore/core_description.h"

// product: the core's description for the product-wide format code (2), which names the product
// and its version. moduleMarker: the address of a fixed function of the loading module's code, so
// that copies of the module loaded side by side never share a class.
std::string EditorWindowClassName(const qvcore::CachedCoreDescription& product, const void* moduleMarker);
