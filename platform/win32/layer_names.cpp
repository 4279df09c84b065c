// PostQuitMessage and GetFocus under their own names. The system's headers declare functions of these
// names with the same parameters, so the rest of the backend defines them as layerPostQuitMessage and
// layerGetFocus (see win32_api.h), and this file, which includes no system header, gives them their names.
#include "platform/platform.h"

void layerPostQuitMessage(int exitCode);
Handle layerGetFocus();

void PostQuitMessage(int exitCode) { layerPostQuitMessage(exitCode); }

Handle GetFocus() { return layerGetFocus(); }
