// What every wizard dialog shares: the OK/Cancel protocol and the two helpers that
// read a dialog's controls when OK is pressed (the check state of a button, a number from an edit field).
#include "wizard/wizard.h"

#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <cstdint>
#include <string>

bool isClass(WeaponClass weaponClass)
{
    return weaponDesign.weaponClass == static_cast<int>(weaponClass);
}

bool isChecked(Handle dialog, int id)
{
    return SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::int16_t readLevel(Handle dialog, int id, int n)
{
    if (n < 1)
        return 0;
    std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
    int count = GetWindowText(GetDlgItem(dialog, id), buffer.data(), n + 1);
    if (count < 0)
        count = 0;
    return levelFromText(buffer.data(), count > n ? n : count);
}

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::int16_t levelFromText(const char *text, int length)
{
    if (text == nullptr || length <= 0)
        return 0;
    int at = 0;
    while (at < length && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < length && text[at] == '$') {
        base = 16;
        ++at;
    }
    if (at == length)
        return 0;   // nothing after the blanks, the sign or the "$"
    std::uint16_t value = 0;   // the number wraps as a 16-bit value
    for (; at < length; ++at) {
        int digit = hexDigit(text[at]);
        if (digit < 0 || digit >= base)
            return 0;
        value = static_cast<std::uint16_t>(value * base + digit);
    }
    if (negative)
        value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

bool wizardDialog(Handle dialog, unsigned message, WParam wParam, LParam, void (*applyRules)(Handle dialog))
{
    if (message == WM_INITDIALOG)
        return true;   // nothing is preset; the dialog manager focuses the first tab stop
    if (message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        applyRules(dialog);   // the controls are read while the dialog is still open
        continueWizard = 1;
        EndDialog(dialog, 0);
        return true;
    case IDCANCEL:
        continueWizard = 0;   // the design is left as it is; the rest of the chain is skipped
        EndDialog(dialog, 0);
        return true;
    default:
        return false;   // clicks on radio buttons and check boxes: the default processing
    }
}
