// The design wizard: the chain of modal dialogs that a new design runs through, the two helpers that
// read the dialogs' controls, and the dialog procedures themselves.
#pragma once

#include "core/weapon_classes.h"
#include "platform/platform.h"

#include <cstdint>

// Runs the class's caliber dialog (none for the automatic pistol), then the ten feature dialogs in their
// order, each only while continueWizard is set. Cancel in a caliber dialog does not stop the chain.
void runWizard(int weaponClass, Handle ownerWindow);

// True when the design being built was seeded from this class.
bool isClass(WeaponClass weaponClass);

// True only when the control's check state is exactly 1; 0, 2 and a missing control give false.
bool isChecked(Handle dialog, int id);

// At most n characters of the edit field, read as a signed 16-bit number: leading blanks, an optional
// sign, then decimal digits or "$" and hex digits, to the end of what was read; anything else gives 0.
std::int16_t readLevel(Handle dialog, int id, int n);

// The same rule on text already read (code page 1252 bytes).
std::int16_t levelFromText(const char *text, int length);

// The OK/Cancel protocol common to every wizard dialog: WM_INITDIALOG answers TRUE; OK runs applyRules
// while the dialog is open, sets continueWizard and ends the dialog; Cancel clears continueWizard and
// ends it; everything else answers FALSE.
bool wizardDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam,
                  void (*applyRules)(Handle dialog));

// Caliber dialogs: one procedure for the eight templates (CALHO ... CALAR).
bool CaliberDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);

// The ten feature dialogs (they run in the order of featureDialogChain, wizard/chain.h).
bool FirearmFeaturesDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool AmmoFeaturesDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool FireModeDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool FireMethodDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool AmmoFeedDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool AmmoLoadDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool RecoilFeaturesDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool TargetingSecurityDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool TargetingDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool FinalModifiersDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
