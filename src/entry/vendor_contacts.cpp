#include "entry/vendor_contacts.h"

namespace {

constexpr std::string_view kMailto = "mailto:";

}  // namespace

std::string FactoryEmail(std::string_view address)
{
    if (address.empty() || address.substr(0, kMailto.size()) == kMailto)
        return std::string(address);
    return std::string(kMailto) + std::string(address);
}
