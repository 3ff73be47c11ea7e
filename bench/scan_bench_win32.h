#pragma once
// A host's scan of the module (load, factory, classes, unload) against loading the core alone and
// asking it for its description, each fresh in every round.
#include <string>

#include "rounds.h"

struct ScanFigures {
    SideBySide timing;  // first: the module scan, second: the core alone; ns per scan
    SideBySide load;    // of it, the LoadLibrary of the module and of the core alone
    SideBySide unload;  // and their FreeLibrary
    int classes = 0;    // classes the factory listed
    bool fresh = true;  // neither library was still loaded after a round
};

bool MeasureScan(int rounds, ScanFigures* figures, std::string* error);
