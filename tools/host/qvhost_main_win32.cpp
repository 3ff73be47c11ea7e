// qvhost: a command-line VST 3 host for checking plug-in modules.
#include <windows.h>
#include <ole2.h>

#include <iostream>
#include <string>
#include <vector>

#include "check_worker.h"
#include "commands.h"
#include "util/utf.h"

namespace {

// Plug-in views may use drag and drop and other OLE services on the UI thread.
struct OleSession {
    OleSession() : initialized(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession()
    {
        if (initialized)
            OleUninitialize();
    }
    const bool initialized;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const OleSession ole;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Util::ToUtf8(argv[i]));
    if (const int worker = HostTool::RunCheckWorkerIfAsked(args); worker >= 0) return worker;
    return HostTool::RunHost(args, {std::cout, std::cerr});
}
