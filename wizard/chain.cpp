// wizard/chain.cpp: the dialog chain of a new design, the class's caliber dialog and then the ten
// feature dialogs in their fixed order, each shown only while the user has not cancelled.
#include "wizard/wizard.h"

#include "core/weapon_classes.h"
#include "core/weapon_design.h"

namespace {

struct ChainStep {
    const char *templateName;
    DialogProc procedure;
};

const ChainStep featureChain[] = {
    {"FIREARMFEATURES", FirearmFeaturesDialog},
    {"AMMOFEATURES", AmmoFeaturesDialog},
    {"FIREMODE", FireModeDialog},
    {"FIREMETHOD", FireMethodDialog},
    {"AMMOFEED", AmmoFeedDialog},
    {"AMMOLOAD", AmmoLoadDialog},
    {"RECOILFEATURES", RecoilFeaturesDialog},
    {"TARGSEC", TargetingSecurityDialog},
    {"TARGETING", TargetingDialog},
    {"FINALWEPMODI", FinalModifiersDialog},
};

} // namespace

void runWizard(int weaponClass, Handle ownerWindow)
{
    const char *caliberTemplate = classTemplate(weaponClass).caliberTemplate;
    if (caliberTemplate[0] != '\0')   // the automatic pistol has no caliber dialog
        DialogBox(caliberTemplate, ownerWindow, CaliberDialog);

    continueWizard = 1;   // Cancel in the caliber dialog does not stop the chain
    for (const ChainStep &step : featureChain) {
        if (continueWizard)
            DialogBox(step.templateName, ownerWindow, step.procedure);
    }
}
