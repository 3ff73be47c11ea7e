// Prints what the support library learns about the process it runs in, one "key=value" per line,
// for the tests that need a host executable of their own (version resources, a changed locale).
#include "util/host_identity.h"
#include "util/number_format.h"

#include <cstdio>

int main()
{
    std::printf("name=%s\n", Util::HostExecutableName().c_str());
    std::printf("display=%s\n", Util::HostDisplayName().c_str());
    std::printf("version=%s\n", Util::HostFileVersion().c_str());
    std::printf("description=%s\n", Util::HostVersionString("FileDescription").c_str());
    std::printf("separator=%c\n", Util::DecimalSeparator);
    std::printf("onePointFive=%s\n", Util::ToString(1.5, 1).c_str());
    return 0;
}
