/*
 * Each query reads the mask of held keys and buttons from the user-interface service and tests one
 * MK_ bit. Separate queries read the mask separately, so two of them may see different moments.
 */
#include "common/ZQInputState.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"

namespace {

bool IsHeld(unsigned int key)
{
    return (ZQUi().GetAsyncKeys() & key) != 0;
}

}  // namespace

bool IsShiftDown()
{
    return IsHeld(MK_SHIFT);
}

bool IsCtrlDown()
{
    return IsHeld(MK_CONTROL);
}

bool IsAltDown()
{
    return IsHeld(MK_ALT);
}

bool IsRightButtonDown()
{
    return IsHeld(MK_RBUTTON);
}

bool IsLeftButtonDown()
{
    return IsHeld(MK_LBUTTON);
}
