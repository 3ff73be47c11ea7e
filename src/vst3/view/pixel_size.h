#pragma once
// Whole-pixel sizes from sizes that hosts and cores hand over, multiplied by content scale
// factors: any product can leave the int32 range, and converting it unchecked is undefined.
#include "pluginterfaces/gui/iplugview.h"

// value truncated toward zero and clamped to the int32 range; NaN gives 0.
Steinberg::int32 ToPixels(double value);

// The extent of a rectangle, exact even where right - left does not fit an int32.
double WidthOf(const Steinberg::ViewRect& rect);
double HeightOf(const Steinberg::ViewRect& rect);

// A rectangle with its corner at left, top and the given width and height, each truncated; the
// far edges are clamped to the int32 range.
Steinberg::ViewRect SizedRect(Steinberg::int32 left, Steinberg::int32 top, double width, double height);
