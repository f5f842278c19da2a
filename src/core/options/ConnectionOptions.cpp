/*
 * Works out which connection controls are enabled: the update box follows the internet box, and
 * the check button needs both boxes.
 */
#include "core/options/ConnectionOptions.h"

namespace zz {

ConnectionControls Update_CheckBox(bool internetChecked, bool updateChecked) {
    ConnectionControls controls;
    controls.updateBoxEnabled = internetChecked;
    controls.checkButtonEnabled = controls.updateBoxEnabled && updateChecked;
    return controls;
}

} // namespace zz
