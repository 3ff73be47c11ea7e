#include "entry/vendor_contacts.h"

#include "hook/hook_resource.h"
#include "hook/hook_resource_text.h"
#include "hook/own_module.h"

VendorContacts ReadVendorContacts()
{
    HMODULE module = OwnModule();
    if (!module)
        return {};
    return {VendorContactFromResourceBytes(LookUpResource(module, "QVHOOK", "URL").bytes),
            VendorContactFromResourceBytes(LookUpResource(module, "QVHOOK", "EMAIL").bytes)};
}
