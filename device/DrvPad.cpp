/*
 * Opens the pad's single general-data collection, reads its 26-byte report and compares the first
 * two bytes with the catalogue's identity bytes. A failed open, a failed read or a mismatch closes
 * the handle and makes FindDev return 0. A mismatch is also shown to the user in a box.
 */
#include "device/DrvPad.h"

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "device/DeviceFilters.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {

CDrvPad::~CDrvPad() { CDrvPad::ClearHandle(); }

bool PadIdentityDiffers(const uint8_t* deviceBytes) {
    const uint8_t* psd = gVar.pad.PSD;
    // Example: catalogue bytes 12 34 against device bytes 12 35 differ; catalogue bytes 12 00 turn
    // the check off, whatever the device reports.
    if (psd[0] == 0 || psd[1] == 0) return false;
    return deviceBytes[0] != psd[0] || deviceBytes[1] != psd[1];
}

int CDrvPad::Init(HWND window) {
    // The pad has no service thread, so Init only loads the library through the base.
    CHidDrv::Init(window);
    return 1;
}

int CDrvPad::FindDev() {
    ClearHandle();
    const std::u16string text = DeviceText(gVar.pad.VID, gVar.pad.PID, false);
    LogWrite("CDrvPad  FindDev: looking for %s", Utf16ToUtf8(text).c_str());
    m_hGeneral = Open(text.c_str(), &FeatureLengthFilter<kPadGeneralFeatureLength>, static_cast<uint32_t>(gVar.Debug), 0);
    LogWrite("m_hGeneral=0x%x", HandleLogValue(m_hGeneral.load()));
    if (m_hGeneral.load() == nullptr) {
        ClearHandle();
        return 0;
    }

    // The buffer starts zeroed, and its first two bytes are the identity compared below.
    uint8_t general[kPadGeneralLength] = {};
    if (GetCommand(general, sizeof general, this, m_hGeneral.load(), kPadReportId) == 0) {
        LogWrite("FindDev: Get general data error, err=0x%x", static_cast<unsigned>(LastError()));
        ClearHandle();
        return 0;
    }
    if (PadIdentityDiffers(general)) {
        // The message shows the device's two bytes first, then the catalogue's.
        const std::string message = FormatUtf8("Pad Pd Error: %02x%02x, %02x%02x", general[0], general[1],
                                               gVar.pad.PSD[0], gVar.pad.PSD[1]);
        LogWrite("%s", message.c_str());
        PlainBox(u"Warning", Utf8ToUtf16(message));
        ClearHandle();
        return 0;
    }
    return 1;
}

void CDrvPad::ClearHandle() {
    LogWrite("CDrvPad::ClearHandle");
    CloseHandles({&m_hGeneral});
}

}  // namespace pexon
