#pragma once
// The vendor's web site and support address, which the factory reports beside the core's vendor
// name. They are the product's, not the core's: they come from the module's own resources.
#include <string>
#include <string_view>

struct VendorContacts {
    std::string url;    // empty when the product names none
    std::string email;  // an address, with or without "mailto:"; empty when none
};

// From this module's "QVHOOK" "URL" and "EMAIL" resources, read now.
VendorContacts ReadVendorContacts();

// The e-mail as the factory reports it: a "mailto:" address, since hosts open it as a link;
// empty when there is none.
std::string FactoryEmail(std::string_view address);
