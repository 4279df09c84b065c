// wizard/targeting_security.cpp: smartgun link, biometric lock and transponder (to be written).
#include "wizard/wizard.h"

static void applyTargetingSecurity(Handle) {}

bool TargetingSecurityDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyTargetingSecurity);
}
