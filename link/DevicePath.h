#pragma once
// g_strDevicePath (SharedGlobals.h) is written by the user-interface thread and
// by the worker's device search during a firmware update while the other may
// read it: every access goes through these two, under one lock.

#include <string>

std::string LoadDevicePath();
void StoreDevicePath(std::string path);
