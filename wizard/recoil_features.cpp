// wizard/recoil_features.cpp: personal grip, gas vents, compensator, shock pads and silencer (to be written).
#include "wizard/wizard.h"

static void applyRecoilFeatures(Handle) {}

bool RecoilFeaturesDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyRecoilFeatures);
}
