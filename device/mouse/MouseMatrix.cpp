/*
 * Builds the mouse's key-matrix payload. Macro buffers come first in the macro area, then the slot
 * codes for each key mode, and the identity bytes from the general data come last. KeyModeCodes
 * places every button's code at its matrix slot. Macros get buffer numbers from the MacroList
 * afresh on every build, and each number is written into bits 15..12 of the codes of the buttons
 * that use it.
 */
#include "device/mouse/MouseMatrix.h"

#include <algorithm>

#include "app/Log.h"
#include "device/mouse/MouseKeyCode.h"
#include "device/mouse/MouseMacro.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {
namespace {

constexpr uint32_t kSlotOff = 0x150;
constexpr uint32_t kMaxBufferNumber = 15;  // the key code holds the number in four bits

using SlotCodes = std::array<uint32_t, kMouseSlots>;

// With no button table, the slot is 0, which both callers treat as out of range.
int SlotOf(const MatrixContext& context, size_t mode, size_t button) {
    return context.buttons ? context.buttons[mode][button].nMatrixIndex : 0;
}

SlotCodes KeyModeCodes(const ProfileMouse& ms, const MacroList& macros, size_t mode, const MatrixContext& context) {
    SlotCodes codes;
    // Every slot starts as key-off, so an unassigned or unknown button does nothing.
    codes.fill(kSlotOff);
    for (size_t k = 0; k < kMouseSlots; ++k) {
        const KeyEntry& entry = ms.keys[mode][k];
        if (entry.funid == 0) continue;
        const std::optional<uint32_t> code = MouseKeyCode(entry, &macros, context.sensorId);
        if (!code) {
            PostPlainBox(u"Error", u"Invaild key code");
            continue;
        }
        const int slot = SlotOf(context, mode, k);
        // Matrix slots are 1-based: slot 3 goes to codes[2]. Slots out of range are dropped
        // silently.
        if (slot >= 1 && slot <= int(kMouseSlots)) codes[size_t(slot - 1)] = *code;
    }
    // The low nibble always holds the 1-based position, so codes[0] ends in 1, whatever code it
    // has.
    for (size_t n = 0; n < kMouseSlots; ++n) codes[n] = (codes[n] & ~0x0Fu) | uint32_t(n + 1);
    return codes;
}

// Whether buffer `number` lies wholly inside the macro area and fits the key code's field.
bool BufferFits(int number, const MatrixContext& context) {
    // The check passes only for numbers 1..15 whose buffer ends inside the area. For example, with
    // 256-byte buffers and a 1024-byte area, numbers 1..4 pass.
    if (number < 1 || uint32_t(number) > kMaxBufferNumber || context.bufferSize <= 0) return false;
    return size_t(number) * size_t(context.bufferSize) <= kMouseMacroArea;
}

}  // namespace

std::vector<uint8_t> BuildKeyMatrix(const ProfileMouse& ms, MacroList& macros, const MouseVariant& variant,
                                    const GeneralData& general, const MatrixContext& context) {
    std::vector<uint8_t> payload(variant.matrixBytes, 0);
    // At least one key mode is always built, and never more than the profile holds.
    const size_t modes = size_t(std::clamp(variant.keyModes, 1, int(kProMsKeyModes)));
    for (MacroRecord& macro : macros) macro.dwBufferId = 0;

    std::vector<SlotCodes> codes;
    // The codes are computed first; the macro codes get their buffer numbers in the loop below.
    for (size_t i = 0; i < modes; ++i) codes.push_back(KeyModeCodes(ms, macros, i, context));

    LogWrite("Ms hwParam.nMacroBufferSize = %d", context.bufferSize);
    for (size_t i = 0; i < modes; ++i) {
        for (size_t j = 0; j < kMouseSlots; ++j) {
            const KeyEntry& entry = ms.keys[i][j];
            if (KindOf(entry.funid) != kKindMacro) continue;
            MacroRecord* macro = macros.FindById(entry.dwMacroId);
            if (!macro) {
                LogWrite("Key[%d][%d] Set To Macro NULL", int(i), int(j));
                continue;
            }
            LogWrite("Key[%d][%d] Set To Macro 0x%08x, Macro_Buffer_ID=%d", int(i), int(j), macro->dwMacroId,
                     int(macro->dwBufferId));
            LogWrite("Macro Name= %s", Utf16ToUtf8(MacroName(*macro)).c_str());
            const int slot = SlotOf(context, i, j);
            if (slot < 1 || slot > int(kMouseSlots)) {
                PostPlainBox(u"Warning", u"Matrix inx warning");
                continue;
            }
            if (macro->dwBufferId < 1 || int(macro->dwBufferId) > context.macroSlots) {
                const int number = macros.NextFreeBufferId(context.macroSlots);
                // With no free number left, the code keeps buffer field 0.
                if (number < 0) continue;
                if (!BufferFits(number, context)) {
                    // The buffers share 1024 bytes ahead of the key codes; writing past them
                    // would overwrite the codes, so this button runs nothing.
                    LogWrite("Key[%d][%d] Macro 0x%08x gets no buffer: the mouse's macro area is full", int(i),
                             int(j), macro->dwMacroId);
                    continue;
                }
                macro->dwBufferId = uint32_t(number);
                LogWrite("New Assign Buffer_ID= %d", number);
                // Buffer n covers bytes (n - 1) * size up to n * size; with 128-byte buffers, n =
                // 2 covers bytes 128..255.
                const std::span<uint8_t> buffer(payload.data() + size_t(number - 1) * size_t(context.bufferSize),
                                                size_t(context.bufferSize));
                // If the conversion fails, the buffer stays zero but the button still points at
                // it.
                if (MouseMacroBuffer(*macro, buffer, context.macProtocol) == 0) {
                    LogWrite("Macro 0x%08x not converted (MacProtocol=%d)", macro->dwMacroId, context.macProtocol);
                }
                if (context.debug) LogHex(buffer.data(), buffer.size(), 16, "HdData:");
            }
            uint32_t& code = codes[i][size_t(slot - 1)];
            // The low four bits of the buffer number go in bits 15..12: buffer 3 sets 0x3000.
            code = (code & ~0xF000u) | (macro->dwBufferId & 0x0F) << 12;
            LogWrite("Matrix[%d][%d] = 0x%08x", int(i), slot - 1, code);
        }
    }

    for (size_t i = 0; i < modes; ++i) {
        LogWrite("-------KeyMode%d", int(i + 1));
        for (size_t n = 0; n < kMouseSlots; ++n) {
            LogWrite("Matrix[%d][%d] = 0x%08x", int(i), int(n), codes[i][n]);
            // The codes are stored little-endian, mode by mode, after the macro area. Bytes that
            // would fall past the payload are dropped.
            const size_t at = kMouseMacroArea + (i * kMouseSlots + n) * 4;
            for (size_t b = 0; b < 4 && at + b < payload.size(); ++b) payload[at + b] = uint8_t(codes[i][n] >> (8 * b));
        }
    }
    // The identity bytes, from kGdIdentity to the end of the general data, fill the last
    // kMouseIdentityBytes of the payload.
    std::copy(general.begin() + kGdIdentity, general.end(), payload.end() - kMouseIdentityBytes);
    return payload;
}

}  // namespace pexon
