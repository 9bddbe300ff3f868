/*
 * The album picker's selection rule compares the selected count with the picker's maximum. It
 * reports reaching the maximum to the delegate once through one application-wide flag, and install
 * puts it in place only once.
 */
#include "core/ui/ZTAlbumPicker.h"

#include "platform/ui/pickers/AssetPickerController.h"

namespace {
// One flag for the whole application: the maximum was reported and not left since.
bool g_maximumReported = false;
}  // namespace

bool ZTAlbumPicker::shouldSelectAssetLocal(platform::AssetPickerController* picker,
                                           const platform::Asset& asset) {
    const int n = picker->selectedCount();
    const int max = picker->maximumNumberOfSelection();
    if (n > max) return false;
    // Falling below the maximum re-arms the notice, so reaching the maximum again reports again.
    if (n < max) g_maximumReported = false;
    if (n == max && !g_maximumReported) {
        g_maximumReported = true;
        if (auto* d = picker->delegate()) d->assetPickerDidMaximum(picker);
    }
    // The filter is still asked at the maximum, but the result there is false whatever it answers.
    return picker->selectionFilterAccepts(asset) && n < max;
}

void ZTAlbumPicker::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    platform::AssetPickerController::setSelectionRule(&ZTAlbumPicker::shouldSelectAssetLocal);
}

void ZTAlbumPicker::resetMaximumFlag() {
    g_maximumReported = false;
}
