// The order of a new design's feature dialogs, by their template names: the ten that runWizard shows
// after the class's caliber dialog. Plain C++ with nothing of the platform layer, so that every test
// reads this one list, the Windows end-to-end driver among them, which meets the program only from
// outside.
#pragma once

#include <array>

inline constexpr std::array<const char *, 10> featureDialogChain = {
    "FIREARMFEATURES", "AMMOFEATURES", "FIREMODE", "FIREMETHOD", "AMMOFEED",
    "AMMOLOAD", "RECOILFEATURES", "TARGSEC", "TARGETING", "FINALWEPMODI",
};
