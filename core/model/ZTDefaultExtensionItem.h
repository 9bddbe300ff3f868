#pragma once

#include "core/model/ZTExtensionItem.h"
#include "platform/image/Image.h"

// A built-in entry of the Life tab (the two WiFi pages). Made by the application, never read
// from a reply: the tabs show its icon instead of loading `imagePath`, and a tap opens the
// screen class named by `referenceClassName` instead of a web page.
class ZTDefaultExtensionItem : public ZTExtensionItem {
    PLATFORM_JSON_MODEL(ZTDefaultExtensionItem)
    platform::Image icon;
    QString referenceClassName;
};
