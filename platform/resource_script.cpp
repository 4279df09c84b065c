// Reads the resource script into dialog, menu and icon templates (to be written).
#include "platform/resource_script.h"
