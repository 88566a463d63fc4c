// Holds the HID device named by its argument open until it is killed.
// Exit status 1 when the device cannot be opened.

#include <csignal>
#include <unistd.h>

#include "platform/device/HidDevice.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    const HidOpenResult opened = HidOpen(argv[1]);
    if (!opened.device) {
        return 1;
    }
    for (;;) {
        ::pause();
    }
}
