/* Control and menu command ids of the program's resource script.
   Included by resources/varnholt.rc and by the C++ code, so the script and the dialog code agree on
   every number. Only #define, #ifndef and comments: valid C, C++ and resource-compiler input. */
#ifndef VARNHOLT_RESOURCE_IDS_H
#define VARNHOLT_RESOURCE_IDS_H

/* Common ids: the OK and Cancel commands and unnamed static texts, frames and lines. */
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif

/* Caliber templates CALHO, CALLP, CALHP, CALSMG, CALSH, CALSR, CALSN, CALAR: one radio button per
   caliber, numbered from 101 (three or six of them). */
#define IDC_CALIBER_1 101
#define IDC_CALIBER_2 102
#define IDC_CALIBER_3 103
#define IDC_CALIBER_4 104
#define IDC_CALIBER_5 105
#define IDC_CALIBER_6 106
/* Frame of the shotgun caliber template (CALSH) */
#define IDC_CALIBER_SHOTGUN_FRAME 104

/* FIREARMFEATURES: blocked mounts, construction method, weight reduction, compact design */
#define IDC_FIREARM_TOP 101
#define IDC_FIREARM_BARREL 102
#define IDC_FIREARM_GRIP 103
#define IDC_FIREARM_STOCK 104
#define IDC_FIREARM_UNDER 105
#define IDC_FIREARM_STEEL 106
#define IDC_FIREARM_COMPOSITE 107
#define IDC_FIREARM_POLYMER 108
#define IDC_FIREARM_CERAMIC 109
#define IDC_FIREARM_WEIGHT 110
#define IDC_FIREARM_WEIGHT_LEVEL 111
#define IDC_FIREARM_COMPACT 112
#define IDC_FIREARM_COMPACT_LEVEL 113

/* AMMOFEATURES: fewer or more rounds */
#define IDC_AMMO_NO_CHANGE 101
#define IDC_AMMO_LESS 102
#define IDC_AMMO_MORE 103
#define IDC_AMMO_COUNT 104
#define IDC_AMMO_FRAME 105

/* FIREMODE: base mode, burst and full automatic */
#define IDC_FIREMODE_SINGLE 101
#define IDC_FIREMODE_SEMI 102
#define IDC_FIREMODE_BURST 103
#define IDC_FIREMODE_AUTO 104
#define IDC_FIREMODE_FRAME 105

/* FIREMETHOD: firing mechanism */
#define IDC_METHOD_RECOIL 101
#define IDC_METHOD_BLOWBACK 102
#define IDC_METHOD_DELAYED 103
#define IDC_METHOD_GAS 104

/* AMMOFEED: where the ammunition enters */
#define IDC_FEED_STANDARD 101
#define IDC_FEED_REVERSED 102
#define IDC_FEED_TOP 103
#define IDC_FEED_BELT 104

/* AMMOLOAD: clip, magazine, drum, break action, revolver cylinder */
#define IDC_LOAD_CLIP 101
#define IDC_LOAD_MAGAZINE 102
#define IDC_LOAD_DRUM 103
#define IDC_LOAD_BREAK 104
#define IDC_LOAD_REVOLVER 105
#define IDC_LOAD_MAGAZINE_SIZE 106
#define IDC_LOAD_DRUM_LEVEL 107
#define IDC_LOAD_BARRELS 108

/* RECOILFEATURES: grip, gas vents, compensator, shock pads, silencer */
#define IDC_RECOIL_GRIP 101
#define IDC_RECOIL_VENT 102
#define IDC_RECOIL_IMPROVED_VENT 103
#define IDC_RECOIL_NO_VENT 104
#define IDC_RECOIL_COMPENSATOR 105
#define IDC_RECOIL_VENT_LEVEL 106
#define IDC_RECOIL_COMPENSATOR_LEVEL 107
#define IDC_RECOIL_SHOCK_PADS 108
#define IDC_RECOIL_SHOCK_LEVEL 109
#define IDC_RECOIL_SILENCER 110

/* TARGSEC: smartgun link, biometric lock, transponder */
#define IDC_SECURITY_SMARTGUN 101
#define IDC_SECURITY_LEVEL_1 102
#define IDC_SECURITY_LEVEL_2 103
#define IDC_SECURITY_INTERNAL 104
#define IDC_SECURITY_EXTERNAL 105
#define IDC_SECURITY_BIOMETRIC 106
#define IDC_SECURITY_IMPROVED 107
#define IDC_SECURITY_TRANSPONDER 108
#define IDC_SECURITY_PLACE_TOP 109
#define IDC_SECURITY_PLACE_UNDER 110

/* TARGETING: targeting devices under and on top of the weapon */
#define IDC_TARGET_YES 101
#define IDC_TARGET_NO 102
#define IDC_TARGET_UNDER_LASER 103
#define IDC_TARGET_TOP_LASER 105
#define IDC_TARGET_AMPLIFIER 106
#define IDC_TARGET_THERMAL 107

/* FINALWEPMODI: market modifiers */
#define IDC_FINAL_SOTA 101
#define IDC_FINAL_NEARLY_SOTA 102
#define IDC_FINAL_FLOODED 103
#define IDC_FINAL_BRAND 104
#define IDC_FINAL_IMITATION 105

/* ENDE: exit confirmation */
#define IDC_EXIT_FRAME 101

/* Menu "Menu": commands (a new design's command is 101 + the weapon class) */
#define IDM_EXIT 101
#define IDM_HOLD_OUT 102
#define IDM_LIGHT_PISTOL 103
#define IDM_AUTOMATIC_PISTOL 104
#define IDM_HEAVY_PISTOL 105
#define IDM_SUBMACHINE_GUN 106
#define IDM_SHOTGUN 107
#define IDM_SPORTING_RIFLE 108
#define IDM_SNIPER_RIFLE 109
#define IDM_ASSAULT_RIFLE 110
#define IDM_ABOUT 116
#define IDM_SHOW_LAST 117
#define IDM_HELP 118

#endif
