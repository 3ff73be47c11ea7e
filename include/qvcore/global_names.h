#pragma once
// Every header of the kit, and so every name of kit 1.0 without qvcore:: (for a build that asks for
// no kit version; qvcore/global_names_switch.h). The qvcore package includes it ahead of every C++
// source of such a project, so that the kit's names come before a header of the vendor's that
// forward-declares one of them.
#include "qvcore/channel_count.h"
#include "qvcore/channel_layouts.h"
#include "qvcore/core_callback.h"
#include "qvcore/core_description.h"
#include "qvcore/core_opcodes.h"
#include "qvcore/editor_records.h"
#include "qvcore/extension_records.h"
#include "qvcore/hook_callback_records.h"
#include "qvcore/instance_records.h"
#include "qvcore/kit/core_dispatch.h"
#include "qvcore/kit/core_instance.h"
#include "qvcore/kit/hook_link.h"
#include "qvcore/kit/parameter_definition.h"
#include "qvcore/kit/state_blob_header.h"
#include "qvcore/parameter_records.h"
#include "qvcore/plain_record.h"
#include "qvcore/process_records.h"
#include "qvcore/product_version.h"
#include "qvcore/record_sizes.h"
#include "qvcore/state_records.h"
#include "qvcore/subcategory_mask.h"
#include "qvcore/text_field.h"
