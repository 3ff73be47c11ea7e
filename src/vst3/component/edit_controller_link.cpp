/*
 * Gives the interface's iid, only declared in the header, its definition.
 */
#include "vst3/component/edit_controller_link.h"

DEF_CLASS_IID(EditControllerLink)
