/*
 * Defines the link's shared HID report buffers, its link type (USB at start) and its device id (1
 * at start).
 */
#include "link/LinkGlobals.h"

HidReport g_abOutReport{};
HidReport g_abInReport{};
std::atomic<int> g_nLinkType{LINK_USB};
std::atomic<int> g_nDeviceId{1};
