// wizard/targeting.cpp: the under-mounted laser and the top-mounted targeting devices (to be written).
#include "wizard/wizard.h"

static void applyTargeting(Handle) {}

bool TargetingDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyTargeting);
}
