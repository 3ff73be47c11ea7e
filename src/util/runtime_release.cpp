// The C++ runtime linked into the module reserves a pool at load for exceptions thrown when memory
// runs out, and frees it only when asked. A module loaded and unloaded again and again (every scan
// of a host) would leave one pool behind each time. This object is constructed before any other
// static object of the module, so its destructor runs after all of theirs, when the module unloads.
namespace __gnu_cxx {
// The runtime's own entry for giving back what it keeps for the life of the program; it has no
// header.
void __freeres() noexcept;
}  // namespace __gnu_cxx

namespace {

struct RuntimePoolRelease {
    ~RuntimePoolRelease() { __gnu_cxx::__freeres(); }
};

RuntimePoolRelease release __attribute__((init_priority(101)));

}  // namespace
