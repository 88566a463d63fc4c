// Holds the HID device named by its argument open until it is killed.
// Exit status 1 when the device cannot be opened. An open refused as busy is
// tried again for a while: the parent probes the device to learn when the
// hold has begun, and its brief trial open may come first.

#include <chrono>
#include <thread>

#include "platform/device/HidDevice.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    HidOpenResult opened = HidOpen(argv[1]);
    while (!opened.device && opened.error == HidOpenError::Busy && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        opened = HidOpen(argv[1]);
    }
    if (!opened.device) {
        return 1;
    }
    for (;;) {
        ::pause();
    }
}
