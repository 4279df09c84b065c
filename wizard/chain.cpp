// wizard/chain.cpp: the dialog chain of a new design, the class's caliber dialog and then the ten
// feature dialogs in their fixed order, each shown only while the user has not cancelled.
#include "wizard/wizard.h"
#include "wizard/chain.h"

#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <string_view>

namespace {

struct FeatureDialog {
    std::string_view templateName;
    DialogProc procedure;
};

// The procedure of each feature dialog; the order they run in is featureDialogChain's.
constexpr FeatureDialog featureDialogs[] = {
    {"AMMOFEATURES", AmmoFeaturesDialog},
    {"AMMOFEED", AmmoFeedDialog},
    {"AMMOLOAD", AmmoLoadDialog},
    {"FINALWEPMODI", FinalModifiersDialog},
    {"FIREARMFEATURES", FirearmFeaturesDialog},
    {"FIREMETHOD", FireMethodDialog},
    {"FIREMODE", FireModeDialog},
    {"RECOILFEATURES", RecoilFeaturesDialog},
    {"TARGETING", TargetingDialog},
    {"TARGSEC", TargetingSecurityDialog},
};

constexpr const FeatureDialog *featureDialog(std::string_view templateName)
{
    for (const FeatureDialog &dialog : featureDialogs) {
        if (dialog.templateName == templateName)
            return &dialog;
    }
    return nullptr;
}

constexpr bool everyStepHasItsProcedure()
{
    for (const char *templateName : featureDialogChain) {
        if (!featureDialog(templateName))
            return false;
    }
    return true;
}
static_assert(everyStepHasItsProcedure(), "a dialog of the chain has no procedure");

} // namespace

void runWizard(int weaponClass, Handle ownerWindow)
{
    const char *caliberTemplate = classTemplate(weaponClass).caliberTemplate;
    if (caliberTemplate[0] != '\0')   // the automatic pistol has no caliber dialog
        DialogBox(caliberTemplate, ownerWindow, CaliberDialog);

    continueWizard = 1;   // Cancel in the caliber dialog does not stop the chain
    for (const char *templateName : featureDialogChain) {
        if (continueWizard)
            DialogBox(templateName, ownerWindow, featureDialog(templateName)->procedure);
    }
}
