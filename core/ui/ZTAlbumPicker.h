#pragma once

namespace platform {
class AssetPickerController;
class Asset;
}  // namespace platform

// The application's rule for selecting a tapped photo in the album picker: a photo is accepted
// only while fewer than the maximum are selected, and the maximum-reached notice goes to the
// picker's delegate once each time the selection reaches the maximum.
class ZTAlbumPicker {
public:
    ZTAlbumPicker() = delete;
    static bool shouldSelectAssetLocal(platform::AssetPickerController* picker,
                                       const platform::Asset& asset);
    // Puts the rule in place of the picker's own (once; later calls change nothing).
    static void install();
    // Tests: clears the one application-wide "maximum reported" flag.
    static void resetMaximumFlag();
};
