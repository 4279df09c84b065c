/* Window, dialog and control style bits used by the resource script, with their standard values, and
   the styles of our own frame-and-line control class "BorShade". Each standard name is guarded so
   that a resource compiler's own definition wins. Only #define, #ifndef and comments. */
#ifndef VARNHOLT_WIN_STYLES_H
#define VARNHOLT_WIN_STYLES_H

/* Window styles */
#ifndef WS_POPUP
#define WS_POPUP 0x80000000
#endif
#ifndef WS_CHILD
#define WS_CHILD 0x40000000
#endif
#ifndef WS_VISIBLE
#define WS_VISIBLE 0x10000000
#endif
#ifndef WS_DISABLED
#define WS_DISABLED 0x08000000
#endif
#ifndef WS_CAPTION
#define WS_CAPTION 0x00C00000
#endif
#ifndef WS_BORDER
#define WS_BORDER 0x00800000
#endif
#ifndef WS_DLGFRAME
#define WS_DLGFRAME 0x00400000
#endif
#ifndef WS_VSCROLL
#define WS_VSCROLL 0x00200000
#endif
#ifndef WS_HSCROLL
#define WS_HSCROLL 0x00100000
#endif
#ifndef WS_SYSMENU
#define WS_SYSMENU 0x00080000
#endif
#ifndef WS_GROUP
#define WS_GROUP 0x00020000
#endif
#ifndef WS_TABSTOP
#define WS_TABSTOP 0x00010000
#endif

/* Dialog styles */
#ifndef DS_MODALFRAME
#define DS_MODALFRAME 0x80
#endif

/* Button styles */
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x00000000
#endif
#ifndef BS_DEFPUSHBUTTON
#define BS_DEFPUSHBUTTON 0x00000001
#endif
#ifndef BS_CHECKBOX
#define BS_CHECKBOX 0x00000002
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 0x00000003
#endif
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 0x00000004
#endif
#ifndef BS_GROUPBOX
#define BS_GROUPBOX 0x00000007
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x00000009
#endif

/* Static styles */
#ifndef SS_LEFT
#define SS_LEFT 0x00000000
#endif
#ifndef SS_CENTER
#define SS_CENTER 0x00000001
#endif
#ifndef SS_RIGHT
#define SS_RIGHT 0x00000002
#endif

/* Edit styles */
#ifndef ES_LEFT
#define ES_LEFT 0x00000000
#endif
#ifndef ES_CENTER
#define ES_CENTER 0x00000001
#endif
#ifndef ES_RIGHT
#define ES_RIGHT 0x00000002
#endif
#ifndef ES_AUTOHSCROLL
#define ES_AUTOHSCROLL 0x00000080
#endif

/* Styles of the "BorShade" class: a recessed frame around a group of controls, or a thin line */
#define SHADE_FRAME 1
#define SHADE_HLINE 2
#define SHADE_VLINE 3

#endif
