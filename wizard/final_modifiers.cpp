// wizard/final_modifiers.cpp: the market modifiers and the two availability clamps (to be written).
#include "wizard/wizard.h"

static void applyFinalModifiers(Handle) {}

bool FinalModifiersDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyFinalModifiers);
}
