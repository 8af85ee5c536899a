/*
 * Runs the keyboard exchanges as HID feature reports, each one retried by WithRetries and reported
 * as 1 or 0. The access message and the profile request go to the command handle as report 5.
 * Configuration data and the profile answer use the device handle as report 6. The keyboard takes
 * no configuration until the access code has been sent, so KbSendAccess has to come before the Set
 * and Get calls.
 */
#include "device/keyboard/KbTransport.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace pexon {
namespace {

// Returns 1 on the first successful try. The pause also follows the last failed try, so a total
// failure waits after every attempt before returning 0.
int WithRetries(const std::function<bool()>& attempt) {
    for (int i = 0; i < kExchangeTries; ++i) {
        if (attempt()) return 1;
        Sleep(kRetryPauseMs);
    }
    return 0;
}

// The report ID takes byte 0 and the payload follows it, so a 1031-byte payload becomes a
// 1032-byte report.
std::vector<uint8_t> WithReportId(uint8_t reportId, std::span<const uint8_t> payload) {
    std::vector<uint8_t> buffer(payload.size() + 1);
    buffer[0] = reportId;
    std::copy(payload.begin(), payload.end(), buffer.begin() + 1);
    return buffer;
}

int SendData(CDrv816& drv, const std::vector<uint8_t>& payload) {
    const std::vector<uint8_t> buffer = WithReportId(kKbDataReportId, payload);
    // The buffer is built once, outside the lambda, so every retry sends the same bytes.
    return WithRetries([&] {
        return drv.TrySetFeature(drv.GetDeviceHandle(), buffer.data(), uint32_t(buffer.size())) != 0;
    });
}

}  // namespace

int KbSendAccess(CDrv816& drv) {
    std::array<uint8_t, kKbAccessPayload> payload{kKbAccess};
    std::copy(kKbAccessCode.begin(), kKbAccessCode.end(), payload.begin() + 1);
    const std::vector<uint8_t> buffer = WithReportId(kKbCmdReportId, payload);
    return WithRetries([&] { return drv.TrySetFeature(drv.GetCmdHandle(), buffer.data(), uint32_t(buffer.size())) != 0; });
}

int GetProfile(CDrv816& drv, OnboardCfg& out) {
    const std::array<uint8_t, kKbRequestPayload> request{kKbGetProfile};
    const std::vector<uint8_t> ask = WithReportId(kKbCmdReportId, request);
    return WithRetries([&] {
        if (drv.TrySetFeature(drv.GetCmdHandle(), ask.data(), uint32_t(ask.size())) == 0) return false;
        // The keyboard needs a moment to prepare its answer on report 6.
        Sleep(10);
        // The buffer has room for the report ID plus a full payload. Byte 0 names report 6 so that
        // the driver reads that report.
        std::vector<uint8_t> answer(kKbDataPayload + 1, 0);
        answer[0] = kKbDataReportId;
        if (drv.TryGetFeature(drv.GetDeviceHandle(), answer.data(), uint32_t(answer.size())) == 0) return false;
        // answer[1] is the answer's command byte. Any other value, such as an answer to another
        // command, fails this try and leads to a retry.
        if (answer[1] != kKbGetProfile) return false;
        // The configuration starts after the report ID and the 7-byte header, at answer bytes
        // 8..143. `out` is written only after every check has passed.
        std::copy_n(answer.begin() + 1 + kKbHeaderBytes, kOnboardCfgBytes, out.begin());
        return true;
    });
}

int SetProfile(CDrv816& drv, const OnboardCfg& cfg) {
    // The profile command uses page 0 and mark 0, unlike the key, macro and LED commands.
    return SendData(drv, BuildKbCommand(kKbSetProfile, 0, 0, cfg));
}

int SetKeyMatrix(CDrv816& drv, std::span<const uint8_t, kKbMatrixBytes> matrix) {
    return SendData(drv, BuildKbCommand(kKbSetKeyMatrix, kKbMatrixPage, kKbDataMark, matrix));
}

int SetMacroData(CDrv816& drv, std::span<const uint8_t, kKbMacroPageBytes> data, uint8_t page) {
    return SendData(drv, BuildKbCommand(kKbSetMacroData, page, kKbDataMark, data));
}

int SetLedMatrix(CDrv816& drv, std::span<const uint8_t, kKbLedMatrixBytes> data, uint8_t page) {
    return SendData(drv, BuildKbCommand(kKbSetLedMatrix, page, kKbDataMark, data));
}

}  // namespace pexon
