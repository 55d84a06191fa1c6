// The card writer's start on a device list DEV_LIST.dat it is given: the devices read, each shown as the
// device box and the memory table show it, and the first one chosen and a small firmware image loaded into
// its memories and checked against its windows, as the HEX summary and the write command do. The input is the
// device list's text.

#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "fwcard/DeviceImage.h"
#include "fwcard/DeviceList.h"
#include "fwcard/Exceptions.h"

#include <string>
#include <vector>

namespace {

using namespace fwcard;
using fuzz::Expect;

// Two instructions at 0 (the jump after reset), one at 0x800, an EEPROM word and a configuration word.
constexpr char kImage[] = ":020000040000FA\n"
                          ":080000000002040000000000F2\n"
                          ":0410000001020300E6\n"
                          ":0200000400FFFB\n"
                          ":04E0000034120000D6\n"
                          ":0200000401F009\n"
                          ":04000000FF3F0000BE\n"
                          ":00000001FF\n";

struct Setting {
    fuzz::ScratchFolder folder;
    std::string listPath = folder.File("DEV_LIST.dat");
    std::string hexPath = folder.File("image.hex");
    Setting() { fuzz::WriteWholeFile(hexPath, fuzz::BytesOf(kImage)); }
};

void ShowDevice(const DeviceRecord& device) {
    Expect(!device.Name.empty(), "a listed device has a name");
    static_cast<void>(DeviceItemText(device));
    for (const DeviceRange* range :
         {&device.Flash, &device.FlashApp, &device.Eeprom, &device.EepromApp, &device.Config}) {
        Expect(FormatAddressCell(range->Base, false).starts_with("0x"), "an address cell starts with 0x");
        static_cast<void>(FormatAddressCell(range->End, false));
        static_cast<void>(FormatAddressCell(range->Size, true));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setting setting;
    fuzz::WriteWholeFile(setting.listPath, {data, size});
    std::vector<DeviceRecord> devices;
    try {
        LoadDeviceList(setting.listPath, devices);
    } catch (const EConvertError&) {
        // A malformed number: the user is told which, and the devices before it stay listed.
    }
    Expect(devices.size() <= static_cast<std::size_t>(kMostDevices), "at most a hundred devices are listed");
    for (const DeviceRecord& device : devices)
        ShowDevice(device);
    if (devices.empty())
        return 0;
    try {
        DeviceRegions regions = LoadDeviceRegions(devices.front(), setting.hexPath);
        CheckedImages(devices.front(), regions);
    } catch (const ECardWriterError&) {
        // The image does not suit the device: the user is told why.
    }
    return 0;
}
